// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the program into its page: checks that the browser can run it, keeps a copy for offline
// use, and takes over once the child has quit. The window itself is the program's.
"use strict";

const sheet = document.getElementById("sheet");
const statusPanel = document.getElementById("status");
const message = document.getElementById("message");
const again = document.getElementById("again");

// In place of the window: a page cannot close itself, nor show a window it cannot run.
function showStatus(text, { withRestart = false } = {}) {
  sheet.hidden = true;
  statusPanel.hidden = false;
  message.textContent = text;
  again.hidden = !withRestart;
}

again.addEventListener("click", () => location.reload());

// Called by the program when the child has quit.
window.tabrellesEnded = () => {
  showStatus("L'entraînement est terminé. Tu peux fermer cette page.", { withRestart: true });
  again.focus();
};

// Called by the program once its window works. The offline copy is stored only then, so as not
// to slow down the program's own download.
window.tabrellesStarted = () => {
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
  }
};

function cannotStart(error) {
  console.error(error);
  showStatus("Le programme n'a pas pu démarrer. Recharge la page pour réessayer.",
    { withRestart: true });
}

function startProgram() {
  if (typeof WebAssembly !== "object") {
    showStatus("Ce navigateur ne peut pas faire tourner le programme : il lui faut " +
      "WebAssembly. Essaie avec un navigateur à jour.");
    return;
  }
  window.Module = { onAbort: cannotStart };
  const program = document.createElement("script");
  program.src = "tabrelles.js";
  program.onerror = cannotStart;
  document.body.append(program);
}

startProgram();
