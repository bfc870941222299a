// The logger and the configuration the host lends the module before
// InitializePlugin: kept for the module's lifetime, used from any thread.
#ifndef QIRO_HOST2_HOST_HANDLES_H
#define QIRO_HOST2_HOST_HANDLES_H

#include "host2/sdk_records.h"

namespace qiro::host2 {

void set_log_handle(LogHandle* handle);
void set_config_handle(ConfigHandle* handle);

// A warning in the host's log (at most LOG_MESSAGE_LIMIT characters); nothing without a logger.
void log_warning(const wchar_t* message);

// The text in the host's language (the [qiro_tonecurve.aux2] section of its
// language file), or the text itself.
const wchar_t* translated(const wchar_t* text);

}  // namespace qiro::host2

#endif
