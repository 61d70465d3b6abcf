// SPDX-FileCopyrightText: 2026 The TARVELIN developers
//
// SPDX-License-Identifier: MIT

// The page as the web's own tools judge it: the HTML validator on the built file, the
// accessibility engine and a narrow screen on each state the page can be in, and Lighthouse on
// the page served over loopback. Each function returns its problems, one line each, none when
// the page passes.

import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import axe from "axe-core";
import { HtmlValidate } from "html-validate";
import lighthouse from "lighthouse";
import puppeteer from "puppeteer-core";

// The validator's own recommended rules, none of them turned off, and no configuration file of
// the folders above read in.
const VALIDATION_CONFIG = { root: true, extends: ["html-validate:recommended"] };

export async function validationProblems(pagePath) {
    const report = await new HtmlValidate(VALIDATION_CONFIG).validateFile(pagePath);
    return report.results.flatMap((result) => result.messages)
        .map((message) => `html-validate ${message.ruleId} at line ${message.line}: ${message.message}`);
}

// A rule the engine could not decide ("incomplete") counts as much as a violation: it is a
// question nobody answered.
export async function accessibilityProblems(page) {
    await page.evaluate(axe.source);
    const { violations, incomplete } = await page.evaluate(
        () => window.axe.run(document, { resultTypes: ["violations", "incomplete"] }));
    const listed = (verdict) => (rule) =>
        `axe ${verdict} ${rule.id} at ${rule.nodes.map((node) => node.target.join(" ")).join(", ")}: ${rule.help}`;
    return [...violations.map(listed("violation")), ...incomplete.map(listed("to review"))];
}

// The narrowest screen the page is made for: nothing may stand out of the body's content box,
// nor make the page scroll sideways.
export const NARROW_WIDTH = 320;

// The accessibility engine judges the narrow page too: there the preview scrolls sideways.
// The page is a tab of tests/web/engines.mjs, or a Puppeteer page.
export async function narrowProblems(tab) {
    const width = await tab.setWidth(NARROW_WIDTH);
    try {
        // The window's width, scroll bar included (Firefox's takes room of its own), or the width
        // the page's root is held to inside a window that goes no narrower.
        const shown = await tab.evaluate(
            () => Math.min(window.innerWidth, parseFloat(document.documentElement.style.maxWidth) || Infinity));
        const problems = shown === NARROW_WIDTH ? [] : [`the page is given ${shown} px, not ${NARROW_WIDTH}`];
        return [...problems, ...(await overflowProblems(tab)), ...(await accessibilityProblems(tab))];
    } finally {
        await tab.setWidth(width);
    }
}

function overflowProblems(page) {
    return page.evaluate(() => {
        const body = document.body;
        const box = body.getBoundingClientRect();
        const style = getComputedStyle(body);
        const left = box.left + parseFloat(style.paddingLeft);
        const right = box.right - parseFloat(style.paddingRight);
        const problems = [];
        for (const element of body.querySelectorAll("*")) {
            const rect = element.getBoundingClientRect();
            if (element.getClientRects().length > 0 && (rect.left < left || rect.right > right)) {
                const name = element.id ? `#${element.id}` : element.tagName.toLowerCase();
                problems.push(`${name} spans ${rect.left.toFixed(1)} to ${rect.right.toFixed(1)} px, ` +
                              `the body's content ${left.toFixed(1)} to ${right.toFixed(1)} px`);
            }
        }
        const page = document.documentElement;
        if (page.scrollWidth > page.clientWidth) {
            problems.push(`the page is ${page.scrollWidth} px wide in a ${page.clientWidth} px window`);
        }
        return problems;
    });
}

const LIGHTHOUSE_CATEGORIES = ["performance", "accessibility", "best-practices", "seo"];
// Its score comes from timings, which a busy machine stretches: shown here, never a problem; the
// page's benchmark holds it to its goal.
export const TIMED_CATEGORY = "performance";
// A single offline file cannot pass this audit: the page's policy forbids every request, the
// robots.txt of its own origin too.
const UNREACHABLE_AUDITS = new Set(["robots-txt"]);

// Lighthouse in a browser of its own, on a copy of the page served alone from a scratch folder
// by a loopback-only server; every host name fails to resolve in that browser, so that nothing
// but loopback can be reached even by mistake.
export async function lighthouseProblems(pagePath, browserOptions, scratch) {
    const { lhr, origin } = await lighthouseReport(pagePath, browserOptions, scratch);
    return reportProblems(lhr, origin);
}

// Lighthouse's report of its median run on the page, and the loopback origin it was served from.
export async function lighthouseReport(pagePath, browserOptions, scratch) {
    const folder = path.join(scratch, "served");
    fs.mkdirSync(folder);
    fs.copyFileSync(pagePath, path.join(folder, "tarvelin.html"));
    const server = await loopbackServer(folder);
    try {
        const browser = await puppeteer.launch({
            ...browserOptions,
            args: [...browserOptions.args, "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"],
            userDataDir: path.join(scratch, "lighthouse-profile"),
        });
        try {
            const origin = `http://127.0.0.1:${server.port}`;
            const port = Number(new URL(browser.wsEndpoint()).port);
            const reports = [];
            for (let run = 0; run < LIGHTHOUSE_RUNS; run += 1) {
                const { lhr } = await lighthouse(`${origin}/tarvelin.html`,
                                                 { port, output: "json", logLevel: "error", onlyCategories: LIGHTHOUSE_CATEGORIES });
                reports.push(lhr);
            }
            return { lhr: medianReport(reports), origin };
        } finally {
            await browser.close();
        }
    } finally {
        server.process.kill();
    }
}

// Lighthouse times the page, and one run can meet a moment when something else holds the
// processor; as its authors advise, the page is judged on the median of a few runs. Every run's
// performance score is shown.
const LIGHTHOUSE_RUNS = 3;

function medianReport(reports) {
    const performance = (lhr) => lhr.categories?.performance?.score ?? -1;
    console.log(`Lighthouse performance of ${reports.length} runs: ` +
                reports.map((lhr) => Math.round(performance(lhr) * 100)).join(", ") + "; judged on the median run");
    return [...reports].sort((a, b) => performance(a) - performance(b))[reports.length >> 1];
}

function loopbackServer(folder) {
    return new Promise((resolve, reject) => {
        const process = spawn("python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory", folder, "0"],
                              { stdio: ["ignore", "pipe", "ignore"] });
        let said = "";
        process.stdout.on("data", (chunk) => {
            said += chunk;
            const port = /port (\d+)/.exec(said);
            if (port) {
                resolve({ process, port: Number(port[1]) });
            }
        });
        process.on("exit", (code) => reject(new Error(`the loopback server ended (${code}): ${said}`)));
    });
}

function reportProblems(lhr, origin) {
    if (lhr.runtimeError) {
        return [`Lighthouse could not judge the page: ${lhr.runtimeError.message}`];
    }
    const problems = [];
    for (const id of LIGHTHOUSE_CATEGORIES) {
        const category = lhr.categories[id];
        const failing = category.auditRefs
            .filter((ref) => ref.weight > 0 && lhr.audits[ref.id].score !== null && lhr.audits[ref.id].score < 1)
            .filter((ref) => !(id === "seo" && UNREACHABLE_AUDITS.has(ref.id)));
        const score = Math.round(category.score * 100);
        console.log(`Lighthouse ${id}: ${score}` + (id === TIMED_CATEGORY ? " (from timings: the benchmark's to judge)" : ""));
        if (id !== TIMED_CATEGORY && (failing.length > 0 || (id !== "seo" && score < 100))) {
            problems.push(`Lighthouse ${id} ${score}: ` +
                          `${failing.map((ref) => `${ref.id} (${lhr.audits[ref.id].title})`).join(", ") || "no audit named"}`);
        }
    }
    const requests = lhr.audits["network-requests"].details?.items ?? [];
    if (requests.length === 0) {
        problems.push("Lighthouse saw no request at all, not even the page's own");
    }
    for (const { url } of requests) {
        if (!url.startsWith(`${origin}/`) && !url.startsWith("data:")) {
            problems.push(`Lighthouse saw a request beyond loopback: ${url}`);
        }
    }
    return problems;
}
