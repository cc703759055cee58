// The browser benches' page (tests/web/*_figure.js): a bench program built by
// `scripts/web --bench` into build/web-bench/, on a bare full-window canvas in headless
// chromium at a phone's size; prints every line the program printed before "done".
'use strict';
const fs = require('fs');
const path = require('path');
const {chromium} = require('playwright-core');
const {serve} = require('../../scripts/serve.js');

// page: the HTML file to write into the bench folder; program: the bench's .js; head: script
// run before the program (hooks to count with); done(page): once it is done, the lines of any
// further figures, printed after the program's own.
function runBenchPage({page: pageName, program, head = '', done = async () => []}) {
  const dir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web-bench'));
  fs.writeFileSync(path.join(dir, pageName), `<!doctype html><meta charset="utf-8">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}#canvas{width:100vw;height:100vh;display:block}</style>
<canvas id="canvas"></canvas>
<script>window.lines=[];${head}
var Module={canvas:document.getElementById('canvas'),
print:function(t){lines.push(t);},printErr:function(t){console.warn(t);}};</script>
<script src="${program}"></script>`);

  (async () => {
    const server = await serve(dir, 0);
    const browser = await chromium.launch({
      executablePath: process.env.HF_CHROMIUM || '/usr/bin/chromium',
      args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
    });
    try {
      const page = await (await browser.newContext({viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625,
                                                     isMobile: true, hasTouch: true})).newPage();
      page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
      await page.goto(`http://127.0.0.1:${server.address().port}/${pageName === 'index.html' ? '' : pageName}`);
      await page.waitForFunction(() => window.lines.includes('done'), null, {timeout: 240000});
      const more = await done(page);
      for (const l of await page.evaluate(() => window.lines)) if (l !== 'done') console.log(l);
      for (const l of more) console.log(l);
    } finally {
      await browser.close();
      server.close();
    }
  })().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = {runBenchPage};
