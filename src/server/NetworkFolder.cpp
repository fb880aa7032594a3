#include "NetworkFolder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/vfs.h>

namespace server {

long folderFilesystemType(const QString& folder)
{
    QString path = QFileInfo(folder).absoluteFilePath();
    for (;;) {
        struct statfs about {};
        if (::statfs(QFile::encodeName(path).constData(), &about) == 0)
            return long(about.f_type);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            return 0;
        path = parent;
    }
}

QString networkFilesystemName(long type)
{
    // The kernel's magic numbers (linux/magic.h, fs/smb/client).
    switch (static_cast<unsigned long>(type) & 0xffffffffUL) {
    case 0x6969UL:
        return QStringLiteral("NFS");
    case 0x517bUL:
    case 0xff534d42UL:
    case 0xfe534d42UL:
        return QStringLiteral("SMB/CIFS");
    case 0x564cUL:
        return QStringLiteral("NCP");
    case 0x73757245UL:
        return QStringLiteral("Coda");
    case 0x5346414fUL:
    case 0x6b414653UL:
        return QStringLiteral("AFS");
    case 0x00c36400UL:
        return QStringLiteral("CephFS");
    case 0x01021997UL:
        return QStringLiteral("9P");
    case 0x0bd00bd0UL:
        return QStringLiteral("Lustre");
    default:
        return {};
    }
}

QString networkFolderRefusal(const QString& folder, bool singleUser, const FilesystemTypeOf& typeOf)
{
    if (singleUser)
        return {};
    const QString network = networkFilesystemName(typeOf(folder));
    if (network.isEmpty())
        return {};
    return QStringLiteral("A pasta do banco de dados \"%1\" está numa rede (%2). O SQLite não trava arquivos com "
                          "segurança em pastas de rede, e duas máquinas gravando ao mesmo tempo podem corromper o banco: "
                          "use o servidor da planta pelo ODBC (README, \"The plant's Oracle server\"), ou, se esta "
                          "máquina é a única que usa a pasta, single_user = yes na configuração.")
        .arg(QDir::toNativeSeparators(folder), network);
}

} // namespace server
