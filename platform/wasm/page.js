// The page's own script, the platform layer in the browser: it builds the command tail from the
// fields, hands it to a fresh instance of the module in code page 437 for each run, keeps the
// bytes of every write request, and shows what the run wrote.
"use strict";
(() => {
    // Code page 437 from 80h to FFh, in byte order. Below 80h it is ASCII, controls included.
    // This is the page's one conversion table, used both ways; the build fills it in from the
    // program's own table (platform/code_page_437.h), so that the page and the other platforms
    // cannot disagree about a character.
    const UPPER_HALF = "@UPPER_HALF@";
    // What a character that code page 437 lacks becomes: ■, so that the user sees in the
    // written name that something was replaced. No look-alike is ever chosen instead (Ā does
    // not become A), because a name the router knows must not appear by accident.
    const STAND_IN = 0xFE;
    const BYTE_OF = new Map(Array.from(UPPER_HALF, (character, i) => [character, 0x80 + i]));

    // The byte of one character, given as its code point: a character beyond U+FFFF is one stand-in.
    function codePage437Byte(code) {
        return code < 0x80 ? code : BYTE_OF.get(String.fromCodePoint(code)) ?? STAND_IN;
    }

    const CHARACTER_OF = Array.from({ length: 256 }, (_, byte) =>
        byte < 0x80 ? String.fromCharCode(byte) : UPPER_HALF[byte - 0x80]);

    function fromCodePage437(bytes) {
        return Array.from(bytes, (byte) => CHARACTER_OF[byte]).join("");
    }

    const CR = 0x0D;
    const LF = 0x0A;
    const PREVIEW_LINES = 20;

    const element = (id) => document.getElementById(id);
    const module = WebAssembly.compile(Uint8Array.from(atob(element("module").textContent.trim()), (c) => c.charCodeAt(0)));

    // What end_process throws: it unwinds the module's stack back to the call of run.
    class ProcessEnd {
        constructor(status) {
            this.status = status;
        }
    }

    // One run in a new instance, so that nothing of an earlier run is left in its memory. The
    // tail goes over as typed, character by character, until the module's tail is full: the run
    // drops the leading blanks and says itself that a tail is too long, and a paste of megabytes
    // is converted no further than the run can take.
    async function runProgram(tail) {
        const written = [];
        let report = null;
        let memory = null;
        const bytesAt = (at, count) => new Uint8Array(memory.buffer, at, count).slice();
        const imports = {
            tarvelin: {
                write_standard_output(at, count) {
                    written.push(bytesAt(at, count));
                    return 0;
                },
                show_fatal_report(at, count) {
                    report = bytesAt(at, count);
                },
                end_process(status) {
                    throw new ProcessEnd(status);
                },
            },
        };
        const instance = await WebAssembly.instantiate(await module, imports);
        memory = instance.exports.memory;
        // By index rather than by iterator: a paste of ten million blanks, all of which the run
        // drops, is handed over in well under a tenth of a second.
        const append = instance.exports.append_to_command_tail;
        for (let at = 0; at < tail.length;) {
            const code = tail.codePointAt(at);
            at += code > 0xFFFF ? 2 : 1;
            if (!append(codePage437Byte(code))) {
                break;
            }
        }
        try {
            instance.exports.run();
        } catch (end) {
            if (!(end instanceof ProcessEnd)) {
                throw end;
            }
            return { status: end.status, output: joined(written), report };
        }
        throw new Error("the program returned without ending");
    }

    function joined(pieces) {
        const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
        let at = 0;
        for (const piece of pieces) {
            bytes.set(piece, at);
            at += piece.length;
        }
        return bytes;
    }

    function lineCountOf(bytes) {
        let count = 0;
        for (let i = 0; i + 1 < bytes.length; i += 1) {
            if (bytes[i] === CR && bytes[i + 1] === LF) {
                count += 1;
            }
        }
        return count;
    }

    // The first lines of the output, each without its CR LF; `limit` lines at most.
    function linesOf(bytes, limit) {
        const lines = [];
        let start = 0;
        for (let i = 0; i + 1 < bytes.length && lines.length < limit; i += 1) {
            if (bytes[i] === CR && bytes[i + 1] === LF) {
                lines.push(fromCodePage437(bytes.subarray(start, i)));
                start = i + 2;
                i += 1;
            }
        }
        return lines;
    }

    let routes = null;

    function show(result) {
        const { status, output, report } = result;
        const lineCount = lineCountOf(output);
        routes = status === 0 ? output : null;
        element("message").textContent = status === 1 ? linesOf(output, Infinity).join("\n") : "";
        element("console").textContent = report === null ? "" : fromCodePage437(report);
        element("console").hidden = report === null;
        element("copied").textContent = "";
        element("preview").textContent = routes === null ? "" : linesOf(output, PREVIEW_LINES).join("\n");
        element("output").hidden = routes === null;
        for (const id of ["download", "copy"]) {
            element(id).disabled = routes === null;
        }
        element("status").textContent =
            status === 0 ? `Exit status 0: ${lineCount.toLocaleString("en")} lines, ` +
                           `${output.length.toLocaleString("en")} bytes` +
                           (lineCount > PREVIEW_LINES ? `; the first ${PREVIEW_LINES} are shown below.` : ".")
            : status === 1 ? "Exit status 1: the command line could not be interpreted."
            : `Exit status ${status}: the run stopped with a fatal error; there is nothing to download.`;
    }

    let queue = Promise.resolve();

    // Runs one after the other, in the order they were asked for.
    function runTail(text) {
        queue = queue.then(() => runProgram(text)).then(show, (error) => {
            routes = null;
            element("output").hidden = true;
            element("status").textContent = `The page could not run the program: ${error}`;
        });
    }

    // The two fields make the command tail, joined by one blank when both hold something.
    element("fields").addEventListener("submit", (event) => {
        event.preventDefault();
        runTail([element("interface").value, element("number").value].filter((part) => part !== "").join(" "));
    });
    element("line").addEventListener("submit", (event) => {
        event.preventDefault();
        runTail(element("commandline").value);
    });
    element("help").addEventListener("click", (event) => {
        event.preventDefault();
        runTail("?");
    });

    element("download").addEventListener("click", () => {
        if (routes === null) {
            return;
        }
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([routes], { type: "application/octet-stream" }));
        link.download = "routes.ctl";
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    });
    element("copy").addEventListener("click", async () => {
        if (routes === null) {
            return;
        }
        try {
            await navigator.clipboard.writeText(fromCodePage437(routes));
            element("copied").textContent = "Copied.";
        } catch (error) {
            element("copied").textContent = `The browser did not allow copying: ${error.message}`;
        }
    });
})();
