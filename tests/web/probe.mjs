import { serve, launch, open, waitFor } from "./lib.mjs";
const srv = await serve(process.argv[2]);
const { browser } = await launch();
const t0 = Date.now();
const { page, lines, errors } = await open(browser, srv.url + "/seabed.html" + (process.argv[3] || ""), { width: +(process.argv[4]||1280), height: +(process.argv[5]||720) });
try { await waitFor(page, () => window.seabedFirstFrameMs || window.seabedResult, 60000); } catch (e) { console.log("timeout"); }
await new Promise(r => setTimeout(r, +(process.argv[6] || 3000)));
console.log("ms", Date.now() - t0, await page.evaluate(() => [window.seabedFirstFrameMs, JSON.stringify(window.seabedResult)]));
await page.screenshot({ path: "/tmp/web-shot.png" });
console.log(lines.join("\n")); console.log("ERRORS", errors.join("\n"));
await browser.close(); srv.stop();
