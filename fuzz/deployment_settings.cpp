// The deployment settings reader over any file text: what it cannot take from the file comes
// from the environment, and nothing else.
#include "FuzzInput.h"
#include "platform/config/DeploymentSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto environment = [](const char* name) { return QStringLiteral("env:") + QString::fromLatin1(name); };
    const config::DeploymentSettings s = config::DeploymentSettings::fromText(text, environment);
    if (!text.contains("[") || !text.contains("="))
        FUZZ_CHECK(s.server == QLatin1String("env:ZEPRA_SERVER_NAME"));
    (void)s.missingCredentials();
    return 0;
}
