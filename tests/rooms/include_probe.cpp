// One header, named by the probe's target, that its links must or must not
// reach.
#include QIRO_PROBE_HEADER
