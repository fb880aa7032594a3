#pragma once
#include <QString>
#include <functional>

namespace server {

// SQLite's file locking is not reliable over network filesystems (NFS, SMB/CIFS and the like):
// two machines writing the same database folder there can corrupt it. A plant with several
// users has its own server (through ODBC); a folder on a share is for one machine alone.

// The filesystem type of a folder, statfs's f_type; a folder not made yet is on its nearest
// existing parent's filesystem. 0 when none can be read.
using FilesystemTypeOf = std::function<long(const QString& folder)>;
long folderFilesystemType(const QString& folder);

// The name of a network filesystem type ("NFS", "SMB/CIFS"...), empty for any other.
QString networkFilesystemName(long type);

// Why the folder may not be used, in the user's words naming it and the way out, or empty
// when it may: a local folder, or any folder when the settings say this machine is its only
// user.
QString networkFolderRefusal(const QString& folder, bool singleUser,
                             const FilesystemTypeOf& typeOf = folderFilesystemType);

} // namespace server
