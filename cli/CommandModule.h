#pragma once

#include "bitmap/formats/FormatResult.h"

#include <QString>
#include <QStringList>

// The program's commands live in modules beside it, in <prefix>/lib, each loaded only when
// one of its commands runs, so that every command loads only the libraries it uses: the
// conversion commands (convert, show; Qt Gui and the image libraries) in
// libvantiro_conversion_commands.so, the gateway commands (send, account, outbox; the
// network, database, XML and crypto libraries) in libvantiro_gateway_commands.so. A convert
// command is offered first to the photo commands (libvantiro_photo_commands.so, on Qt Core
// and libjpeg alone), which convert a JPEG photo with the default choices (PhotoCommand) and
// leave every other conversion to the conversion commands. A module
// another user could have planted is refused. The modules print through the program's
// CommandLine and LibraryMessages, which the program exports to them, so there is one
// capture of the libraries' messages; the gateway commands find the conversion module's
// logo file reader through find().
class CommandModule
{
public:
    enum class Module { Photo, Conversion, Gateway };

    // A module's function of C linkage that runs the subcommand name on its arguments and
    // gives the program's exit status.
    using Entry = int (*)(const char *name, const QStringList &arguments);
    static constexpr char kPhotoEntry[] = "vantiroPhotoCommand";
    static constexpr char kConversionEntry[] = "vantiroConversionCommand";
    static constexpr char kGatewayEntry[] = "vantiroGatewayCommand";
    // The photo commands' status for a conversion they leave to the conversion commands,
    // having written nothing and said nothing.
    static constexpr int kNotTaken = -1;
    // The conversion module's reader of logo files, LogoFileFormats::readFile.
    using LogoReader = FormatResult (*)(const QString &path);
    static constexpr char kLogoReader[] = "vantiroReadLogoFile";

    // Loads the module (once) and runs the subcommand in it; a module that cannot be loaded
    // is said, and fails.
    static int run(Module module, const char *name, const QStringList &arguments);
    // A function of a module, or why there is none.
    struct Found
    {
        void *function = nullptr;
        // Why the module or the function cannot be had ("the gateway commands cannot be
        // loaded: ..."); empty when found.
        QString problem;
        // The module was refused and that is reported already (FileTrust::reportRefused).
        bool reported = false;
    };
    // The function called symbol in the module, which is loaded once.
    static Found find(Module module, const char *symbol);
};
