// Runs the browser build's battle benchmark (bench/web_battle.cpp, built by
// `scripts/web --bench` into build/web-bench/) in headless chromium and prints its figure.
//   node tests/web/battle_figure.js [DIR]
'use strict';
const {runBenchPage} = require('./bench_page.js');

runBenchPage({page: 'index.html', program: 'web_battle_bench.js'});
