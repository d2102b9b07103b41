# Warnings, sanitizers and the staged tree shared by every target.

add_compile_options(-Wall -Wextra)

if(VANTIRO_SANITIZE_ADDRESS AND VANTIRO_SANITIZE_THREAD)
  message(FATAL_ERROR "Address and thread sanitizers cannot be combined")
endif()
if(VANTIRO_SANITIZE_ADDRESS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VANTIRO_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The build tree keeps a copy of the installed layout under stage/, so that tests can load
# the plug-ins, controls and components exactly as an installation holds them.
set(VANTIRO_STAGE_DIR "${CMAKE_BINARY_DIR}/stage")

# vantiro_stage(<target> <subdir>): build <target> into stage/<subdir> and install it to
# <prefix>/<subdir>.
function(vantiro_stage target subdir)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${VANTIRO_STAGE_DIR}/${subdir}"
    LIBRARY_OUTPUT_DIRECTORY "${VANTIRO_STAGE_DIR}/${subdir}")
  install(TARGETS ${target}
    RUNTIME DESTINATION "${subdir}"
    LIBRARY DESTINATION "${subdir}")
endfunction()

# vantiro_stage_file(<file> <subdir>): copy a data file into stage/<subdir> at build time
# and install it to <prefix>/<subdir>.
function(vantiro_stage_file file subdir)
  get_filename_component(name "${file}" NAME)
  configure_file("${file}" "${VANTIRO_STAGE_DIR}/${subdir}/${name}" COPYONLY)
  install(FILES "${file}" DESTINATION "${subdir}")
endfunction()

# vantiro_bind_inside(<target>): a loadable module exports only what its loader looks up (the
# symbols its own sources mark for export); its own symbols and those of the static libraries
# it links bind inside it when it is linked, so loading it looks up none of them again.
function(vantiro_bind_inside target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE LINKER:--as-needed LINKER:--exclude-libs,ALL)
endfunction()
