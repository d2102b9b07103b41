#!/usr/bin/env bash
# Runs the screenshot tests of a build and copies the pictures the README shows from the
# build tree into docs/screenshots/, so that they show the current build.
#   scripts/screenshots.sh [BUILD_DIR]     (default $VANTIRO_BUILD_DIR, else build)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-${VANTIRO_BUILD_DIR:-build}}
cmake --build "$build" -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -R 'ScreenshotTest\.Writes' --output-on-failure >/dev/null

shots=$build/tests
while read -r from to; do
  cp "$shots/$from" "docs/screenshots/$to"
  echo "docs/screenshots/$to"
done <<'END'
editor/window/screenshots/converter_logo.png main_window.png
messaging/dialogs/screenshots/send_logo_dialog.png send_dialog.png
wizard/screenshots/wizard_account.png wizard.png
outbox/window/screenshots/outbox_window.png outbox_window.png
END
