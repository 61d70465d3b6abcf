// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// Drives tarvelin.html in a browser engine as a user would: types into the fields, presses Enter
// or the button, lets the browser save the download into a temporary folder, and holds the saved
// bytes, the shown status and the panels against the exported end-to-end table. It also counts
// the module's write requests at the import, watches for the page's errors, for breaches of its
// content security policy and for any request beyond the page itself, and runs the page several
// times without a reload. Last, the web's own tools judge the page (audits.mjs). The same test
// runs in each engine (engines.mjs), the part named for it; every case expects one result in all
// of them. Lighthouse, a tool of Chromium's that times the page, runs alone in the part
// "lighthouse". How fast the page runs is measured by the page's benchmark (bench/), not here.
//
//   node page_test.mjs PAGE CASES.json VERSION chromium|firefox|webkit|lighthouse

import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { NARROW_WIDTH, accessibilityProblems, lighthouseProblems, narrowProblems, validationProblems } from "./audits.mjs";
import { BROWSER_OPTIONS } from "./browser.mjs";
import { ENGINES, openEngine } from "./engines.mjs";

const USAGE = "usage: node page_test.mjs PAGE CASES.json VERSION chromium|firefox|webkit|lighthouse";
const PARTS = [...ENGINES, "lighthouse"];
const MAX_PAGE_SIZE = 64 * 1024;
// Texts longer than this are inserted at once, as a paste would; shorter ones are typed key by key.
const TYPED_AT_MOST = 200;
// Chromium drops a download that a page starts within a moment of the one before it, so the test
// leaves this long between the end of one download and the press that starts the next.
const DOWNLOAD_GAP_MS = 400;
// How long a download may take to begin, and again to end: a bound for one that never comes, which
// holds on two processors shared with every test beside it.
const DOWNLOAD_TIMEOUT_MS = 120000;
// How long a download that must not come is waited for.
const NO_DOWNLOAD_GRACE_MS = 500;
// A saved file is whole when nothing else is in the folder (no partial file beside it) and its
// size has held for this long.
const SAVED_STEADY_MS = 200;
// The names an engine writes a download under until it is whole: Chromium's and Firefox's.
const UNFINISHED_DOWNLOAD = /\.(crdownload|part)$/;
const SAVED_NAME = "routes.ctl";

// Each state the page can show, in the order a user may meet them on one page, judged by the
// accessibility engine and at the narrowest width.
const AUDITED_STATES = [
    ["before a run", null],
    ["after routes", "interface then count"],
    ["after a message", "two names"],
    ["after a fatal report", "single count overflows"],
    ["after the help screen", "help"],
];

const [pagePath, casesPath, version, part] = process.argv.slice(2);
if (version === undefined || !PARTS.includes(part)) {
    console.error(USAGE);
    process.exit(1);
}
const pageUrl = pathToFileURL(path.resolve(pagePath)).href;
const { cases } = JSON.parse(fs.readFileSync(casesPath, "utf8"));
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "tarvelin-web-"));
const downloads = path.join(scratch, "downloads");
fs.mkdirSync(downloads);

const results = [];
let engine = null;
try {
    if (part === "lighthouse") {
        await judgeByLighthouse();
    } else {
        engine = await openEngine(part, scratch, downloads);
        for (const limit of engine.limits) {
            console.log(`${part} cannot observe ${limit}`);
        }
        await runAll();
    }
} catch (error) {
    // A driver that stops answering, or a browser that never starts, fails the test with its log.
    results.push({ name: `${part}: the test ran to its end`, problems: [error.message] });
    if (engine !== null) {
        console.log(`${part}'s log:\n${engine.log()}`);
    }
} finally {
    try {
        await engine?.close();
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}
let failed = 0;
for (const { name, problems } of results) {
    console.log(`${problems.length === 0 ? "ok  " : "FAIL"} ${name}`);
    for (const problem of problems) {
        console.log(`     ${problem}`);
    }
    failed += problems.length > 0 ? 1 : 0;
}
console.log(`web, ${part}: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed > 0 || results.length === 0 ? 1 : 0);

async function runAll() {
    const size = fs.statSync(pagePath).size;
    console.log(`page size: ${size} bytes (at most ${MAX_PAGE_SIZE})`);
    results.push({ name: "page at most 64 KiB", problems: size <= MAX_PAGE_SIZE ? [] : [`${size} bytes`] });

    const byName = (name) => cases.find((entry) => entry.name === name);
    const session = await openPage();
    const { title, text } = await session.page.evaluate(() => ({ title: document.title, text: document.body.innerText }));
    results.push({
        name: "page states the version",
        problems: title.includes(version) && text.includes(`Version ${version}`) ? [] : [`title ${title}`],
    });
    // The whole table in one page, without a reload: every run after the first shows whether
    // anything of the runs before it was left behind.
    // Enter and the button take turns, for the fields and for the command line each.
    const pressButton = { fields: false, line: false };
    for (const entry of cases) {
        const form = entry.fields ? "fields" : "line";
        results.push({ name: entry.name, problems: await runCase(session, entry, pressButton[form]) });
        pressButton[form] = !pressButton[form];
    }
    results.push({ name: "the copy button", problems: await copyProblems(session, byName("accented letters upper-cased")) });
    results.push({ name: "the help link", problems: await runCase(session, { ...byName("help"), helpLink: true }, false) });
    await session.page.close();

    // Second and third runs on a fresh page, after a fatal report and after a message.
    const fresh = await openPage();
    const order = ["single count overflows", "interface then count (fields)", "two names", "interface then count",
                   "defaults (fields)"];
    const problems = [];
    for (const [i, name] of order.entries()) {
        problems.push(...(await runCase(fresh, byName(name), i % 2 === 1)).map((p) => `run ${i + 1}, ${name}: ${p}`));
    }
    const instances = await fresh.page.evaluate(() => window.instances.length);
    if (instances !== order.length) {
        problems.push(`${instances} module instances for ${order.length} runs`);
    }
    results.push({ name: "runs after a fatal report and a message, without a reload", problems });
    await fresh.page.close();

    const audited = await auditStates(byName);
    results.push({ name: "only the page itself was requested", problems: requestProblems([session, fresh, audited]) });
    results.push({ name: "the page names no URL but its own", problems: namedUrlProblems(pagePath) });
    results.push({ name: "html-validate: the page as built", problems: await validationProblems(pagePath) });
}

async function judgeByLighthouse() {
    results.push({ name: "Lighthouse, over loopback", problems: await lighthouseProblems(pagePath, BROWSER_OPTIONS, scratch) });
}

async function auditStates(byName) {
    const session = await openPage();
    for (const [state, name] of AUDITED_STATES) {
        const ran = name === null ? [] : (await runCase(session, byName(name), false)).map((p) => `the run: ${p}`);
        results.push({ name: `axe-core, ${state}`, problems: [...ran, ...(await accessibilityProblems(session.page))] });
        results.push({ name: `at ${NARROW_WIDTH} px, ${state}`, problems: await narrowProblems(session.page) });
    }
    await session.page.close();
    return session;
}

// Where the engine sees requests, none went beyond the page; where it sees the page's own load
// too, it must have seen it, or it saw nothing at all. (The file's own text shows the rest:
// namedUrlProblems.)
function requestProblems(sessions) {
    if (!engine.seesRequests) {
        return [];
    }
    const problems = sessions.flatMap((session) => session.page.requests.foreign.map((url) => `requested ${url}`));
    if (engine.seesOwnRequest && sessions.some((session) => session.page.requests.own.length !== 1)) {
        problems.push(`the page itself was requested ${sessions.map((session) => session.page.requests.own.length)} times`);
    }
    return problems;
}

// The page as built names no place to load anything from: no URL with a scheme but data:, and
// no attribute that points anywhere but into the page; its policy forbids the rest (its breaches
// are watched in every run).
function namedUrlProblems(file) {
    const text = fs.readFileSync(file, "latin1");
    const schemes = [...text.matchAll(/\b([a-z][a-z0-9+.-]*):\/\//gi)].map((match) => `a URL of ${match[1]}:`);
    const pointers = [...text.matchAll(/\b(?:src|href|action|srcset|poster|data)\s*=\s*"([^"]*)"/gi)]
        .map((match) => match[1]).filter((value) => value !== "#" && !value.startsWith("data:"))
        .map((value) => `an attribute pointing to ${value}`);
    return [...schemes, ...pointers];
}

async function openPage() {
    const page = await engine.newTab();
    await page.goto(pageUrl);
    return { page, lastDownloadAt: 0 };
}

// Clears the field and types the text into it.
async function typeInto(page, selector, text) {
    await page.clearField(selector);
    if (text.length > TYPED_AT_MOST) {
        await page.insertText(text);
        return;
    }
    // Printable ASCII goes key by key; anything else (a tab, which as a key would move the
    // focus, or a character no key of the layout makes) is entered as a keyboard's input method does.
    for (const piece of text.match(/[\x20-\x7e]+|[^\x20-\x7e]+/g) ?? []) {
        if (/^[\x20-\x7e]/.test(piece)) {
            await page.typeKeys(piece);
        } else {
            await page.insertText(piece);
        }
    }
}

async function submit(page, entry, pressButton) {
    if (entry.helpLink) {
        // Nothing to type.
    } else if (entry.fields) {
        await typeInto(page, "#interface", entry.fields.interface);
        await typeInto(page, "#number", entry.fields.number);
    } else {
        await typeInto(page, "#commandline", entry.commandline);
    }
    const updates = await page.evaluate(() => window.statusUpdates);
    const instances = await page.evaluate(() => window.instances.length);
    if (entry.helpLink) {
        await page.click("#help");
    } else if (pressButton) {
        await page.click(entry.fields ? "#fields button" : "#line button");
    } else {
        await page.pressEnter();
    }
    await waitInPage(page, (before) => window.statusUpdates > before, updates, "the status line to change");
    return page.evaluate((first) => window.instances.slice(first), instances);
}

// Waits until the condition holds in the page; past the time, fails saying what it waited for.
async function waitInPage(page, condition, argument, what) {
    const until = Date.now() + DOWNLOAD_TIMEOUT_MS;
    while (!(await page.evaluate(condition, argument))) {
        if (Date.now() > until) {
            throw new Error(`waited ${DOWNLOAD_TIMEOUT_MS} ms for ${what} in vain`);
        }
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}

async function shown(page) {
    return page.evaluate(() => {
        const element = (id) => document.getElementById(id);
        const visible = (id) => !element(id).hidden && !element(id).closest("[hidden]");
        return {
            status: element("status").textContent,
            message: element("message").textContent,
            console: visible("console") ? element("console").textContent : "",
            preview: visible("output") ? element("preview").textContent : "",
            downloadable: visible("output") && !element("download").disabled,
        };
    });
}

// Every engine saves into the downloads folder, which is empty before each download and emptied
// after it: what lies there then is this download, under the name the browser gave it.
async function download(session) {
    const wait = session.lastDownloadAt + DOWNLOAD_GAP_MS - Date.now();
    if (wait > 0) {
        await new Promise((resolve) => setTimeout(resolve, wait));
    }
    await session.page.click("#download");
    let steady = null;
    await waitFor(() => {
        const names = fs.readdirSync(downloads);
        const size = names.length === 1 ? savedSize(names[0]) : -1;
        if (steady === null || steady.names.join() !== names.join() || steady.size !== size) {
            steady = { names, size, since: Date.now() };
        }
        return names.length === 1 && Date.now() - steady.since >= SAVED_STEADY_MS;
    }, DOWNLOAD_TIMEOUT_MS, "a download to be saved");
    session.lastDownloadAt = Date.now();
    const [name] = steady.names;
    const bytes = fs.readFileSync(path.join(downloads, name));
    emptyDownloads();
    return { name, state: "completed", bytes };
}

// The size of a file in the downloads folder, -1 while it is still being written: an engine
// writes a download under a name of its own and renames it when done, perhaps between the
// folder's listing and this look at it.
function savedSize(name) {
    if (UNFINISHED_DOWNLOAD.test(name)) {
        return -1;
    }
    try {
        return fs.statSync(path.join(downloads, name)).size;
    } catch (error) {
        if (error.code === "ENOENT") {
            return -1;
        }
        throw error;
    }
}

function emptyDownloads() {
    for (const name of fs.readdirSync(downloads)) {
        fs.rmSync(path.join(downloads, name), { recursive: true, force: true });
    }
}

// Waits until the condition holds; past the time, fails saying what it waited for.
async function waitFor(condition, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    while (!condition()) {
        if (Date.now() > until) {
            throw new Error(`waited ${timeoutMs} ms for ${what} in vain`);
        }
        await new Promise((resolve) => setTimeout(resolve, 10));
    }
}

async function runCase(session, entry, pressButton) {
    try {
        return await checkedRun(session, entry, pressButton);
    } catch (error) {
        return [`the run did not finish: ${error.message}`];
    }
}

async function checkedRun(session, entry, pressButton) {
    const problems = [];
    const instances = await submit(session.page, entry, pressButton);
    const show = await shown(session.page);
    const want = Buffer.from(entry.output, "base64");
    const statusMatch = /^Exit status (\d+)/.exec(show.status);
    if (!statusMatch || Number(statusMatch[1]) !== entry.status) {
        problems.push(`status shows ${JSON.stringify(show.status)}, want exit status ${entry.status}`);
    }
    if (instances.length !== 1) {
        problems.push(`${instances.length} module instances for one run`);
    } else {
        const [{ writes, reports, ends }] = instances;
        if (JSON.stringify(writes) !== JSON.stringify(entry.writes)) {
            problems.push(`write requests of ${brief(writes)} bytes, want ${brief(entry.writes)}`);
        }
        if (reports !== (entry.report ? 1 : 0) || JSON.stringify(ends) !== JSON.stringify([entry.status])) {
            problems.push(`${reports} fatal reports and process ends ${JSON.stringify(ends)}`);
        }
    }
    const wantConsole = entry.report;
    if (show.console !== wantConsole) {
        problems.push(`console panel shows ${JSON.stringify(show.console)}, want ${JSON.stringify(wantConsole)}`);
    }
    const wantMessage = entry.status === 1 ? entry.lines.join("\n") : "";
    if (show.message !== wantMessage) {
        problems.push(`message shows ${JSON.stringify(show.message)}, want ${JSON.stringify(wantMessage)}`);
    }
    if (entry.status === 0) {
        problems.push(...previewProblems(show, entry));
        problems.push(...(await downloadProblems(session, want)));
    } else {
        problems.push(...(await nothingDownloadable(session, show)));
    }
    const errors = await session.page.evaluate(() => window.pageErrors.splice(0));
    if (errors.length > 0) {
        problems.push(`errors in the page: ${errors.join("; ")}`);
    }
    return problems;
}

function previewProblems(show, entry) {
    const problems = [];
    const lines = show.preview.split("\n");
    const help = entry.lines.length < 20;
    if (lines.length === 0 || lines.join("\n") !== entry.lines.slice(0, lines.length).join("\n")
        || (help && lines.length !== entry.lines.length)) {
        problems.push(`preview ${brief(show.preview)} is not the first lines of ${brief(entry.lines.join("\n"))}`);
    }
    const count = /(\d[\d,]*) lines/.exec(show.status);
    if (!count || Number(count[1].replaceAll(",", "")) !== entry.lines.length) {
        problems.push(`status ${JSON.stringify(show.status)} does not count ${entry.lines.length} lines`);
    }
    return problems;
}

async function downloadProblems(session, want) {
    const show = await shown(session.page);
    if (!show.downloadable) {
        return ["no download offered"];
    }
    const saved = await download(session);
    if (saved.name !== SAVED_NAME || saved.state !== "completed") {
        return [`download ${saved.name} ${saved.state}`];
    }
    if (!saved.bytes.equals(want)) {
        const differs = [...want].findIndex((byte, i) => saved.bytes[i] !== byte);
        const at = differs < 0 ? want.length : differs;
        return [`downloaded ${saved.bytes.length} bytes, want ${want.length}; first difference at byte ${at}: ` +
                `${JSON.stringify(saved.bytes.subarray(Math.max(0, at - 10), at + 30).toString("latin1"))}`];
    }
    return [];
}

// Neither offered nor to be had by forcing a click on the hidden button.
async function nothingDownloadable(session, show) {
    const problems = show.downloadable || show.preview !== "" ? ["a result is still offered"] : [];
    await session.page.evaluate(() => document.getElementById("download").click());
    await new Promise((resolve) => setTimeout(resolve, NO_DOWNLOAD_GRACE_MS));
    if (fs.readdirSync(downloads).length > 0) {
        problems.push("a download began");
        emptyDownloads();
    }
    return problems;
}

// The copied text is the output in code page 437's characters, CR LF kept: as the page hands it
// to the clipboard, and, where the engine lets a page read it back, as the clipboard holds it.
async function copyProblems(session, entry) {
    const problems = await runCase(session, entry, false);
    await session.page.click("#copy");
    await waitInPage(session.page, () => document.getElementById("copied").textContent !== "", null, "the copy to be confirmed");
    const want = entry.lines.map((line) => `${line}\r\n`).join("");
    const handed = await session.page.evaluate(() => window.copied);
    const copies = [["handed to the clipboard", handed]];
    if (engine.readsClipboard) {
        copies.push(["read back from the clipboard", await session.page.evaluate(() => navigator.clipboard.readText())]);
    }
    for (const [how, copied] of copies) {
        if (copied !== want) {
            problems.push(`${how}: ${brief(copied)}, want ${brief(want)}`);
        }
    }
    const confirmed = await session.page.evaluate(() => document.getElementById("copied").textContent);
    if (confirmed !== "Copied.") {
        problems.push(`the page says ${JSON.stringify(confirmed)} after the copy`);
    }
    return problems;
}

function brief(value) {
    const text = JSON.stringify(value);
    return text.length > 120 ? `${text.slice(0, 120)}... (${value.length} long)` : text;
}
