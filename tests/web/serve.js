// A static server on 127.0.0.1 (a free port) for the page's folder, with further folders under
// URL prefixes; nothing outside them is served.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.bwk': 'text/plain', '.png': 'image/png' };

// serve('/path/build-web', { '/scripts/': '/path/tests/web' }) resolves to the listening server.
function serve(root, prefixes = {}) {
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    let dir = root;
    for (const [prefix, folder] of Object.entries(prefixes)) {
      if (name.startsWith(prefix)) {
        dir = folder;
        name = '/' + name.slice(prefix.length);
      }
    }
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

module.exports = { serve };
