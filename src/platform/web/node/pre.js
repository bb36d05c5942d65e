// SPDX-License-Identifier: MIT
// The headless program under Node sees the host's environment (HOME, XDG_DATA_HOME, SDL's
// variables) as a native program would. emscripten otherwise makes one up, with a HOME of
// /home/web_user that would put the save where no one looks: its made-up names go first.
Module.preRun = [].concat(Module.preRun || [], function () {
  ['USER', 'LOGNAME', 'PATH', 'PWD', 'HOME', 'LANG', '_'].forEach(function (name) {
    ENV[name] = undefined;
  });
  Object.assign(ENV, process.env);
});
