// SPDX-License-Identifier: MIT
// The headless program under Node sees the host's environment (HOME, XDG_DATA_HOME, SDL's
// variables) as a native program would; emscripten otherwise makes one up.
Module.preRun = [].concat(Module.preRun || [], function () {
  Object.assign(ENV, process.env);
});
