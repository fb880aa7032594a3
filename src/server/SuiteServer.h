#pragma once

namespace server {

// Makes the embedded engine the suite's database: its schemas, its stored functions and
// procedures under their Oracle names, and its log-in and SET ROLE rules. Call before the
// first connection; calling again changes nothing.
void registerSuiteServer();

} // namespace server
