// The readers of the logo file formats of other tools, one format per target (chosen by
// LOGO_FORMAT when the target is built): any bytes either read as a grid or give a reason,
// and a grid that was read writes and reads back unchanged, network code included when an
// operator logo can carry it (an MNC of 3 digits reads, but no operator logo is written for it).

#include "fuzz/FuzzSandbox.h"

#include "editor/import/LogoFileFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSandbox::instance();
    constexpr LogoFileFormats::Format format = LogoFileFormats::Format::LOGO_FORMAT;
    const QByteArray bytes = FuzzSandbox::bytes(data, size);
    const FormatResult result = LogoFileFormats::read(format, bytes);
    if (!result.ok())
        return 0;
    FuzzSandbox::check(result.value().grid.width() == ImageKinds::kWidth &&
                           result.value().grid.height() == ImageKinds::height(result.value().kind()),
                       "a grid read does not have its kind's size");
    const NetworkCode anyNetwork{QStringLiteral("001"), QStringLiteral("01")};
    const bool keepsNetwork = result.value().network && result.value().network->fitsLogo();
    const Result<QByteArray> written =
        LogoFileFormats::encode(format, result.value().grid, keepsNetwork ? *result.value().network : anyNetwork);
    FuzzSandbox::check(written.ok(), "a grid read cannot be written");
    const FormatResult again = LogoFileFormats::read(format, written.value());
    FuzzSandbox::check(again.ok() && again.value().grid == result.value().grid, "a grid written does not read back unchanged");
    FuzzSandbox::check(!keepsNetwork || (again.ok() && again.value().network == result.value().network),
                       "the network code does not read back");
    return 0;
}
