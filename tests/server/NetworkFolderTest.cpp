// A database folder on a network share is refused (SQLite's locks are not reliable there),
// naming the folder and the plant's server, unless the settings say this machine is its only
// user. The filesystem type is injected: the kernel's magic numbers of statfs's f_type.
#include "platform/config/DeploymentSettings.h"
#include "server/NetworkFolder.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NetworkFolder, ANetworkFilesystemIsRefusedUnlessThisMachineIsItsOnlyUser)
{
    struct Case {
        const char* name;
        long type;
        bool singleUser;
        const char* network;   // nullptr: allowed
    } cases[] = {
        {"NFS", 0x6969, false, "NFS"},
        {"SMB", 0x517b, false, "SMB/CIFS"},
        {"CIFS", long(0xff534d42UL), false, "SMB/CIFS"},
        {"SMB2", long(0xfe534d42UL), false, "SMB/CIFS"},
        {"CIFS as a sign-extended f_type", long(int(0xff534d42U)), false, "SMB/CIFS"},
        {"9P (a virtual machine's shared folder)", 0x01021997, false, "9P"},
        {"CephFS", 0x00c36400, false, "CephFS"},
        {"ext4", 0xef53, false, nullptr},
        {"tmpfs", 0x01021994, false, nullptr},
        {"xfs", 0x58465342, false, nullptr},
        {"NFS, this machine its only user", 0x6969, true, nullptr},
        {"unknown (statfs failed)", 0, false, nullptr},
    };
    const QString folder = QStringLiteral("/mnt/planta/zepra-db");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString asked;
        const QString refusal = server::networkFolderRefusal(folder, c.singleUser, [&](const QString& f) {
            asked = f;
            return c.type;
        });
        if (!c.network) {
            EXPECT_EQ(refusal, QString());
            continue;
        }
        EXPECT_EQ(asked, folder);
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("A pasta do banco de dados \"/mnt/planta/zepra-db\" está numa rede (%1)")
                                           .arg(QString::fromLatin1(c.network))))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("ODBC"))) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("single_user = yes"))) << refusal.toStdString();
    }
}

// The real type of a local folder, and of one not made yet (its parent's), is not a network one.
TEST(NetworkFolder, ALocalFolderAndOneNotMadeYetAreAllowed)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    EXPECT_NE(server::folderFilesystemType(work.path()), 0);
    EXPECT_EQ(server::folderFilesystemType(work.filePath(QStringLiteral("a/b/c"))), server::folderFilesystemType(work.path()));
    EXPECT_EQ(server::networkFolderRefusal(work.filePath(QStringLiteral("nova")), false), QString());
}

// The setting that allows it, from the file or the environment.
TEST(NetworkFolder, TheSingleUserSettingIsReadFromTheFileOrTheEnvironment)
{
    struct Case {
        const char* text;
        const char* environment;
        bool expected;
    } cases[] = {
        {"[database]\nsingle_user = yes\n", "", true},
        {"[database]\nsingle_user = sim\n", "", true},
        {"[database]\nsingle_user = no\n", "yes", false},
        {"[database]\n", "yes", true},
        {"[database]\n", "", false},
        {"[outra]\nsingle_user = yes\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto settings = config::DeploymentSettings::fromText(QByteArray(c.text), [&](const char* name) {
            return QByteArray(name) == "ZEPRA_SINGLE_USER" ? QString::fromLatin1(c.environment) : QString();
        });
        EXPECT_EQ(settings.singleUser, c.expected);
    }
}
