// Serves the browser build (scripts/web --serve, and the browser tests) the way a good static
// host does, so what is measured here is what players get:
//  - brotli or gzip when the browser takes it: the .br / .gz that scripts/web wrote beside a
//    file, else compressed here once and kept;
//  - an ETag for every answer and 304 Not Modified for If-None-Match;
//  - files whose names carry their digest ("core.0123456789ab.pack") cached for a year as
//    immutable; everything else (index.html, sw.js, the manifest, the icons) revalidated on
//    every use, which the ETag makes cheap.
//
//   node scripts/serve.js DIR [PORT] [--host HOST]
// PORT 0 picks a free one; HOST defaults to 127.0.0.1 (0.0.0.0 lets a phone on the same
// network open it). The address is printed.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.pack': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
// Worth compressing: text, code and the packed data (its fonts and tables shrink; its
// pictures and sounds are compressed already and cost little to try once).
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.pack', '.webmanifest', '.json']);
const hashed = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

function encodingsAccepted(header) {
  const accepted = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && Number(q.slice(2)) === 0) continue;
    accepted.add(name.trim().toLowerCase());
  }
  return accepted;
}

function serve(dir, port, host = '127.0.0.1') {
  const root = path.resolve(dir);
  // file -> {mtime, size, bodies: {identity|br|gzip: {data, etag}}}
  const memo = new Map();
  // What went over the wire, headers included (the tests weigh a visit with it).
  let closedBytes = 0;
  const sockets = new Set();
  const stats = {
    requests: 0,
    get bytes() {
      let n = closedBytes;
      for (const s of sockets) n += s.bytesWritten;
      return n;
    },
  };

  function body(file, st, encoding) {
    let m = memo.get(file);
    if (!m || m.mtime !== st.mtimeMs || m.size !== st.size) {
      m = {mtime: st.mtimeMs, size: st.size, bodies: {}};
      memo.set(file, m);
    }
    if (!m.bodies[encoding]) {
      let data;
      const beside = {br: '.br', gzip: '.gz'}[encoding];
      if (beside && fs.existsSync(file + beside) && fs.statSync(file + beside).mtimeMs >= st.mtimeMs) {
        data = fs.readFileSync(file + beside);
      } else {
        const raw = fs.readFileSync(file);
        if (encoding === 'br') {
          data = zlib.brotliCompressSync(raw, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                                                        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length}});
        } else if (encoding === 'gzip') {
          data = zlib.gzipSync(raw, {level: 9});
        } else {
          data = raw;
        }
      }
      const tag = crypto.createHash('sha256').update(data).digest('base64url').slice(0, 22);
      m.bodies[encoding] = {data, etag: `"${tag}${encoding === 'identity' ? '' : '-' + encoding}"`};
    }
    return m.bodies[encoding];
  }

  const server = http.createServer((req, res) => {
    stats.requests++;
    const send = (status, headers, data) => {
      res.writeHead(status, headers);
      if (data && req.method !== 'HEAD') {
        res.end(data);
      } else {
        res.end();
      }
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      send(405, {Allow: 'GET, HEAD'});
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      send(400, {});
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(root, '.' + rel);
    if (file !== root && !file.startsWith(root + path.sep)) {
      send(403, {});
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        send(404, {'Content-Type': 'text/plain'}, Buffer.from('not found\n'));
        return;
      }
      const ext = path.extname(file);
      const accepted = encodingsAccepted(req.headers['accept-encoding']);
      const encoding = !compressible.has(ext) ? 'identity' : accepted.has('br') ? 'br' : accepted.has('gzip') ? 'gzip' : 'identity';
      let b;
      try {
        b = body(file, st, encoding);
      } catch (e) {
        send(500, {'Content-Type': 'text/plain'}, Buffer.from(`cannot read ${rel}\n`));
        return;
      }
      const headers = {
        'Content-Type': types[ext] || 'application/octet-stream',
        'Cache-Control': hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
        ETag: b.etag,
        'X-Content-Type-Options': 'nosniff',
      };
      if (compressible.has(ext)) headers.Vary = 'Accept-Encoding';
      const tags = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
      if (tags.includes(b.etag) || tags.includes('*')) {
        send(304, headers);
        return;
      }
      if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = b.data.length;
      send(200, headers, b.data);
    });
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  server.stats = stats;
  // Ends every open connection too, as a network that went away would.
  server.cut = () => new Promise((resolve) => {
    server.close(() => resolve());
    server.closeAllConnections();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const args = process.argv.slice(2);
  let host = '127.0.0.1';
  const hi = args.indexOf('--host');
  if (hi >= 0) {
    host = args[hi + 1];
    args.splice(hi, 2);
  }
  const [dir, port] = args;
  if (!dir || !host) {
    console.error('usage: node serve.js DIR [PORT] [--host HOST]');
    process.exit(2);
  }
  serve(dir, Number(port || 8080), host).then((s) => {
    const shown = host === '0.0.0.0' || host === '::' ? 'every address of this machine' : host;
    console.log(`http://${host.includes(':') ? `[${host}]` : host}:${s.address().port}/ (listening on ${shown})`);
  }, (e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
