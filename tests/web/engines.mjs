// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The three browser engines the page is proven in, behind one interface, so that a case is
// written once: Chromium (Blink) and Firefox ESR (Gecko) through Puppeteer, WebKit through
// classic WebDriver over plain HTTP (WebKitWebDriver and its MiniBrowser, on an Xvfb display this
// file starts and stops). Every engine saves downloads into one folder, where the test reads them.
//
// What an engine cannot observe is said in its `limits`, and the test checks the same promise
// another way: WebKit's WebDriver has no request log and no script run before the page's own, so
// the instrumentation (browser.mjs) goes in right after the load, and the page's file itself
// shows that it names no URL but its own; Firefox's request interception never sees the file://
// page itself, only what it would request beyond it; and only Chromium lets a page read the
// clipboard unasked, so the copied text is taken where the page hands it to the clipboard.

import { spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { BROWSER_OPTIONS, instrument } from "./browser.mjs";

export const ENGINES = ["chromium", "firefox", "webkit"];
// How long a driver may take to answer one request, or a browser to start: far beyond a busy
// two-core machine's worst, short enough that a driver that hangs fails the test with its log.
const ANSWER_LIMIT_MS = 90000;
// The most of a driver's log shown with a failure.
const LOG_TAIL = 4000;
const FIREFOX = "/usr/bin/firefox-esr";
const WEBKIT_DRIVER = "WebKitWebDriver";
const XVFB = "Xvfb";
// WebDriver's key for Enter.
const ENTER = "\uE007";
const WEBDRIVER_ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// Starts the engine; `scratch` is an empty folder of its own, `downloads` the folder inside it
// that the engine saves into.
// An engine that does not start fails with its log.
export async function openEngine(name, scratch, downloads) {
    const log = [];
    const tail = () => log.join("").slice(-LOG_TAIL);
    try {
        const engine = name === "webkit" ? await openWebKit(scratch, downloads, log)
                                         : await openPuppeteer(name, scratch, downloads, log);
        engine.log = tail;
        return engine;
    } catch (error) {
        throw new Error(`${name} did not start: ${error.message}\n${name}'s log:\n${tail()}`);
    }
}

// Runs in the page: the text into the focused field at once, as a paste or an input method puts it.
function insertInFocus(text) {
    document.execCommand("insertText", false, text);
}

// ----- Chromium and Firefox, through Puppeteer --------------------------------------------------

async function openPuppeteer(name, scratch, downloads, log) {
    const firefox = name === "firefox";
    const options = firefox
        ? { browser: "firefox", executablePath: FIREFOX, headless: true,
            // A scratch profile and home: as root, Firefox refuses a profile it does not own.
            userDataDir: path.join(scratch, "profile"), env: { ...process.env, HOME: scratch } }
        : { ...BROWSER_OPTIONS, userDataDir: path.join(scratch, "profile") };
    const browser = await puppeteer.launch({ ...options, timeout: ANSWER_LIMIT_MS, protocolTimeout: ANSWER_LIMIT_MS });
    browser.process()?.stderr?.on("data", (bytes) => log.push(bytes.toString()));
    const context = await browser.createBrowserContext({ downloadBehavior: { policy: "allow", downloadPath: downloads } });
    if (!firefox) {
        // The copy button's text is read back from the clipboard.
        await context.overridePermissions("file://", ["clipboard-read", "clipboard-sanitized-write"]);
    }
    return {
        limits: firefox ? ["requests: interception does not see the file:// page itself, only requests beyond it",
                           "clipboard: a page may not read it unasked"] : [],
        seesOwnRequest: !firefox,
        seesRequests: true,
        readsClipboard: !firefox,
        async newTab() {
            const page = await context.newPage();
            return puppeteerTab(page, firefox);
        },
        async close() {
            await browser.close();
        },
    };
}

function puppeteerTab(page, firefox) {
    const requests = { own: [], foreign: [] };
    let pageUrl = null;
    return {
        requests,
        async goto(url) {
            pageUrl = url;
            await page.setRequestInterception(true);
            // A data: URL (the page's icon) is bytes of the page itself, which Firefox shows
            // the interception and Chromium does not: no request of anything.
            page.on("request", (request) => {
                if (request.url() === pageUrl) {
                    requests.own.push(request.url());
                    request.continue();
                } else if (request.url().startsWith("data:")) {
                    request.continue();
                } else {
                    requests.foreign.push(request.url());
                    request.abort();
                }
            });
            await page.evaluateOnNewDocument(instrument);
            await page.goto(url);
        },
        evaluate: (fn, ...args) => page.evaluate(fn, ...args),
        async clearField(selector) {
            await page.focus(selector);
            await page.$eval(selector, (input) => input.select());
            await page.keyboard.press("Backspace");
        },
        typeKeys: (text) => page.keyboard.type(text),
        // Chromium's as its input method enters text; Firefox's driver enters one character so,
        // and the text goes in at once as an editor's insertion, as a paste does.
        insertText: (text) => (firefox ? page.evaluate(insertInFocus, text) : page.keyboard.sendCharacter(text)),
        click: (selector) => page.click(selector),
        pressEnter: () => page.keyboard.press("Enter"),
        async setWidth(width) {
            const viewport = page.viewport();
            await page.setViewport({ ...viewport, width });
            return viewport.width;
        },
        close: () => page.close(),
    };
}

// ----- WebKit, through WebDriver ----------------------------------------------------------------

async function openWebKit(scratch, downloads, log) {
    const children = [];
    const stop = () => children.forEach((child) => child.exitCode === null && child.kill());
    process.once("exit", stop);
    try {
        const display = await startXvfb(children, log);
        const port = await freePort();
        // MiniBrowser saves every download into its home's download folder unasked: the scratch
        // home's, which is the test's downloads folder.
        const home = path.join(scratch, "home");
        fs.mkdirSync(path.join(home, ".config"), { recursive: true });
        fs.writeFileSync(path.join(home, ".config", "user-dirs.dirs"), `XDG_DOWNLOAD_DIR="${downloads}"\n`);
        const driver = spawn(WEBKIT_DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
            env: { ...process.env, DISPLAY: `:${display}`, HOME: home, XDG_CONFIG_HOME: path.join(home, ".config") },
            stdio: ["ignore", "pipe", "pipe"],
        });
        children.push(driver);
        driver.stdout.on("data", (bytes) => log.push(bytes.toString()));
        driver.stderr.on("data", (bytes) => log.push(bytes.toString()));
        const call = webDriverCall(`http://127.0.0.1:${port}`);
        await waitForDriver(call);
        const { sessionId } = await call("POST", "/session",
                                         { capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { args: ["--automation"] } } } });
        const session = (method, route, body) => call(method, `/session/${sessionId}${route}`, body);
        return {
            limits: ["requests: WebDriver keeps no log of them", "instrumentation: no script runs before the page's own",
                     "clipboard: a page may not read it unasked", "page errors: only those after the load are seen",
                     "a narrow window: MiniBrowser's is no narrower than its toolbar, and the page is held to the width inside it"],
            seesOwnRequest: false,
            seesRequests: false,
            readsClipboard: false,
            async newTab() {
                return webKitTab(session);
            },
            async close() {
                try {
                    await session("DELETE", "");
                } finally {
                    stop();
                }
            },
        };
    } catch (error) {
        stop();
        throw error;
    }
}

// Xvfb on a display it picks itself (-displayfd), so that no two tests can meet on one.
function startXvfb(children, log) {
    const xvfb = spawn(XVFB, ["-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
    children.push(xvfb);
    xvfb.stderr.on("data", (bytes) => log.push(bytes.toString()));
    return new Promise((resolve, reject) => {
        let said = "";
        const timer = setTimeout(() => reject(new Error(`Xvfb named no display within ${ANSWER_LIMIT_MS} ms`)), ANSWER_LIMIT_MS);
        xvfb.on("exit", (code) => reject(new Error(`Xvfb ended with status ${code}`)));
        xvfb.stdio[3].on("data", (bytes) => {
            said += bytes;
            if (said.includes("\n")) {
                clearTimeout(timer);
                resolve(said.trim());
            }
        });
    });
}

function freePort() {
    return new Promise((resolve, reject) => {
        const server = net.createServer();
        server.on("error", reject);
        server.listen(0, "127.0.0.1", () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

function webDriverCall(base) {
    return async (method, route, body) => {
        let response;
        try {
            response = await fetch(base + route, {
                method,
                headers: { "content-type": "application/json" },
                body: body === undefined ? undefined : JSON.stringify(body),
                signal: AbortSignal.timeout(ANSWER_LIMIT_MS),
            });
        } catch (error) {
            throw new Error(`the driver did not answer ${method} ${route} within ${ANSWER_LIMIT_MS} ms: ${error.message}`);
        }
        const { value } = await response.json();
        if (!response.ok) {
            throw new Error(`${method} ${route}: ${value?.error}: ${value?.message}`);
        }
        return value;
    };
}

async function waitForDriver(call) {
    const until = Date.now() + ANSWER_LIMIT_MS;
    for (;;) {
        try {
            await call("GET", "/status");
            return;
        } catch (error) {
            if (Date.now() > until) {
                throw error;
            }
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
    }
}

function webKitTab(session) {
    const element = async (selector) =>
        (await session("POST", "/element", { using: "css selector", value: selector }))[WEBDRIVER_ELEMENT];
    // A function and its arguments run in the page, its promise awaited, as Puppeteer runs them.
    // A script given as text runs as the driver's own (the page's policy forbids eval), for what it
    // leaves behind.
    const evaluate = async (fn, ...args) => {
        if (typeof fn === "string") {
            return session("POST", "/execute/sync", { script: `${fn}\n;return null;`, args: [] });
        }
        const script = `const done = arguments[arguments.length - 1];
            Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                .then((value) => done({ value }), (error) => done({ error: \`\${error}\n\${error && error.stack}\` }));`;
        const result = await session("POST", "/execute/async", { script, args });
        if (result.error) {
            throw new Error(result.error);
        }
        return result.value;
    };
    return {
        requests: null,
        async goto(url) {
            await session("POST", "/url", { url });
            await evaluate(instrument);
        },
        evaluate,
        async clearField(selector) {
            await session("POST", `/element/${await element(selector)}/clear`, {});
            await session("POST", `/element/${await element(selector)}/click`, {});
        },
        // Into the field that has the focus.
        async typeKeys(text) {
            const active = (await session("GET", "/element/active"))[WEBDRIVER_ELEMENT];
            await session("POST", `/element/${active}/value`, { text });
        },
        // As an input method or a paste enters it: at once, as one insertion.
        // WebKit's editor wraps an inserted tab in an element with a style of its own, which the
        // page's policy refuses and reports (the manual names it): the text goes into the field
        // as the field's own range is replaced, which is what an insertion leaves there.
        insertText: (text) => evaluate((inserted) => {
            const field = document.activeElement;
            field.setRangeText(inserted, field.selectionStart, field.selectionEnd, "end");
            field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertText", data: inserted }));
        }, text),
        async click(selector) {
            await session("POST", `/element/${await element(selector)}/click`, {});
        },
        pressEnter() {
            return this.typeKeys(ENTER);
        },
        // The window is made as wide as the page must then be, whatever the window's frame takes;
        // where the window goes no narrower (MiniBrowser's toolbar holds it wider than a phone),
        // the page's root is held to the width inside it, for the page has no rule of its own
        // that reads the window's width.
        async setWidth(width) {
            const before = await evaluate(() => document.documentElement.getBoundingClientRect().width);
            const rect = await session("GET", "/window/rect");
            const inner = await evaluate(() => window.innerWidth);
            await session("POST", "/window/rect", { width: rect.width + width - inner, height: rect.height });
            await evaluate((wanted) => {
                document.documentElement.style.maxWidth = window.innerWidth > wanted ? `${wanted}px` : "";
            }, width);
            return before;
        },
        close: async () => {},
    };
}
