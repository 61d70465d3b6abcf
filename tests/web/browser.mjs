// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The headless Chromium that the page's test and the page's benchmark (bench/) drive, and the
// instrumentation both put into the page before its own script runs (tests/web/engines.mjs
// starts the other engines).

import puppeteer from "puppeteer-core";

export const CHROMIUM = "/usr/bin/chromium";

// Lighthouse's browser is started the same way, with a profile of its own.
export const BROWSER_OPTIONS = {
    executablePath: CHROMIUM,
    headless: true,
    args: [
        ...(process.getuid() === 0 ? ["--no-sandbox"] : []),
        "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
        "--disable-gpu", "--disable-quic",
    ],
};

export function launchBrowser(profileFolder) {
    return puppeteer.launch({ ...BROWSER_OPTIONS, userDataDir: profileFolder });
}

// Runs in the page before its own script (in an engine that cannot, right after the load: the
// page looks each of these up when it uses it): wraps the module's imports to count what arrives
// at them, one record per instance, counts the updates of the status line, keeping the time of
// the last one, keeps the page's errors and every breach of its content security policy, and
// what the page hands to the clipboard.
export function instrument() {
    window.pageErrors = [];
    window.addEventListener("error", (event) => window.pageErrors.push(event.message));
    window.addEventListener("unhandledrejection", (event) => window.pageErrors.push(`unhandled: ${event.reason}`));
    document.addEventListener("securitypolicyviolation",
                              (event) => window.pageErrors.push(`policy breach: ${event.violatedDirective} ${event.blockedURI}`));
    window.copied = null;
    if (navigator.clipboard) {
        const write = navigator.clipboard.writeText.bind(navigator.clipboard);
        navigator.clipboard.writeText = (text) => ((window.copied = text), write(text));
    }
    window.instances = [];
    window.statusUpdates = 0;
    window.lastStatusAt = 0;
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = function (source, imports) {
        const record = { writes: [], reports: 0, ends: [] };
        window.instances.push(record);
        const own = imports.tarvelin;
        const counted = {
            write_standard_output: (at, count) => (record.writes.push(count), own.write_standard_output(at, count)),
            show_fatal_report: (at, count) => (record.reports += 1, own.show_fatal_report(at, count)),
            end_process: (status) => (record.ends.push(status), own.end_process(status)),
        };
        return instantiate.call(this, source, { ...imports, tarvelin: counted });
    };
    const observe = () => {
        new MutationObserver(() => {
            window.statusUpdates += 1;
            window.lastStatusAt = performance.now();
        }).observe(document.getElementById("status"), { childList: true, characterData: true, subtree: true });
    };
    if (document.readyState === "loading") {
        document.addEventListener("DOMContentLoaded", observe);
    } else {
        observe();
    }
}
