// Runs the browser build's save benchmark (bench/web_save.cpp, built by `scripts/web --bench`
// into build/web-bench/) in headless chromium and prints its figures, with the longest call
// the page made into IndexedDB while mirroring the save file (the browser copies the bytes
// there, on the main thread too).
//   node tests/web/save_figure.js [DIR]
'use strict';
const {runBenchPage} = require('./bench_page.js');

runBenchPage({
  page: 'save.html',
  program: 'web_save_bench.js',
  head: `window.puts=[];
var put=IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put=function(){var t=performance.now();try{return put.apply(this,arguments);}
finally{puts.push(performance.now()-t);}};`,
  done: async (page) => {
    await page.evaluate(() => Module.hfPersisted());
    const puts = await page.evaluate(() => window.puts);
    return [`IndexedDB writes while mirroring: ${puts.length}, longest ${Math.max(0, ...puts).toFixed(2)} ms`];
  },
});
