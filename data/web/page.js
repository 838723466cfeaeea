// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the program in its page: checks that the browser can run it, shows the download's
// progress, keeps a copy for offline use, and takes over once the child has quit.
"use strict";

const canvas = document.getElementById("qtcanvas");
const status = document.getElementById("status");
const message = document.getElementById("message");
const progress = document.getElementById("progress");
const again = document.getElementById("again");
const announcer = document.getElementById("announcer");

function showStatus(text, { withProgress = false, withRestart = false } = {}) {
  canvas.hidden = true;
  status.hidden = false;
  message.textContent = text;
  progress.hidden = !withProgress;
  again.hidden = !withRestart;
}

function showWindow() {
  status.hidden = true;
  canvas.hidden = false;
  // The keyboard reaches the window at once, with no click on it first.
  canvas.focus();
  keepOfflineCopy();
}

again.addEventListener("click", () => location.reload());

// Qt brings up a tablet's on-screen keyboard through an input of its own, which it adds to the
// page when a field takes the focus: every field wants a number, so the keyboard opens on its
// digits, and nothing the child types is corrected or completed.
new MutationObserver(() => {
  for (const input of document.querySelectorAll("input:not([inputmode])")) {
    input.inputMode = "numeric";
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("autocapitalize", "off");
    input.spellcheck = false;
  }
}).observe(document.body, { childList: true, subtree: true });

// Called by the program with what a screen reader would say on the desktop: the canvas has no
// accessibility tree, so the live region speaks for it. Emptied first, so that the same text
// said twice is spoken twice.
window.tabrellesAnnounce = (text) => {
  announcer.textContent = "";
  setTimeout(() => { announcer.textContent = text; }, 50);
};

// Called by the program when its window has closed: a page cannot close itself.
window.tabrellesEnded = () => {
  showStatus("L'entraînement est terminé. Tu peux fermer cette page.", { withRestart: true });
  again.focus();
};

function browserCanRun() {
  if (typeof WebAssembly !== "object") {
    return false;
  }
  const probe = document.createElement("canvas");
  return Boolean(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
}

// The program's download, counted as it arrives; the loader fetches it once, through here.
function countDownload(fileName) {
  const fetchFile = window.fetch.bind(window);
  window.fetch = async (resource, options) => {
    const response = await fetchFile(resource, options);
    if (!String(resource).endsWith(fileName) || !response.ok || !response.body) {
      return response;
    }
    // A compressed transfer reports its compressed length, and the bytes counted are the
    // uncompressed ones: the bar fills up early then, never backwards.
    const total = Number(response.headers.get("Content-Length")) || 0;
    let received = 0;
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        received += value.byteLength;
        if (total > 0) {
          progress.value = Math.min(received / total, 1);
        }
        controller.enqueue(value);
      },
      cancel(reason) {
        return reader.cancel(reason);
      },
    });
    return new Response(counted, { headers: response.headers, status: response.status });
  };
}

// A new version waiting since the last visit takes over before anything of the old is loaded,
// so the page never mixes files of two versions.
async function useLatestVersion() {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) {
    return true;
  }
  const registration = await navigator.serviceWorker.getRegistration();
  if (registration && registration.waiting && navigator.serviceWorker.controller) {
    navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());
    registration.waiting.postMessage("skipWaiting");
    return false;
  }
  return true;
}

// Stores the files for use offline, or a new version of them, once the window is up: not
// before, where it would slow down the program's own download.
function keepOfflineCopy() {
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
  }
}

function startProgram() {
  if (!browserCanRun()) {
    showStatus("Ce navigateur ne peut pas faire tourner le programme : il lui faut " +
      "WebAssembly et WebGL. Essaie avec un navigateur à jour.");
    return;
  }
  showStatus("Chargement…", { withProgress: true });
  progress.value = 0;
  countDownload("tabrelles.wasm");
  const loader = QtLoader({
    canvasElements: [canvas],
    showLoader(state) {
      const texts = { Downloading: "Chargement…", Compiling: "Préparation…", Running: "Démarrage…" };
      showStatus(texts[state] || "Chargement…", { withProgress: state === "Downloading" });
    },
    showError(detail) {
      console.error(detail);
      showStatus("Le programme n'a pas pu démarrer. Recharge la page pour réessayer.",
        { withRestart: true });
    },
    showExit() {
      if (loader.crashed) {
        console.error(loader.exitText);
        showStatus("Le programme s'est arrêté. Recharge la page pour recommencer.",
          { withRestart: true });
      } else {
        window.tabrellesEnded();
      }
    },
    showCanvas: showWindow,
  });
  loader.loadEmscriptenModule("tabrelles");
}

useLatestVersion()
  .catch((error) => {
    // Without its offline copy the page still works, online.
    console.warn(error);
    return true;
  })
  .then((ready) => {
    if (ready) {
      startProgram();
    }
  });
