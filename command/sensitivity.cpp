// SPDX-License-Identifier: GPL-3.0-or-later
#include "sensitivity.h"

namespace airduel {

namespace {

// Both commands copy the caller's control into evaluation options and pass the request on
// unchanged, so threads, stop and both progress callbacks reach either analysis the same way;
// exceptions go straight to the caller.
EvaluationOptions evaluationOptions(const Control& control) {
    EvaluationOptions options;
    options.threads = control.threads;
    options.stop = control.stop;
    options.progress = control.progress;
    options.preparing = control.preparing;
    return options;
}

}  // namespace

Tornado tornadoCommand(const TornadoRequest& request, const Control& control) {
    return runTornado(request, evaluationOptions(control));
}

Sobol sobolCommand(const SobolRequest& request, const Control& control) {
    return runSobol(request, evaluationOptions(control));
}

}  // namespace airduel
