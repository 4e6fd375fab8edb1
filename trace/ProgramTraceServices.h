// The trace services of the running program: the settings record, the current trace of the
// trace list, the loss-marker placement, the message boxes and the update broadcast, all
// taken from the global object's singletons. The global object installs them while the run's
// objects exist.
#pragma once

class TraceServices;

TraceServices& ProgramTraceServices();
