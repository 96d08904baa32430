// Serves the built web page on 127.0.0.1 at a free port, as a static web host would, with
// files of the folder replaced or left out for a test, and a list of what was asked for.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const content_types = {
  '.css': 'text/css',
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.png': 'image/png',
  '.txt': 'text/plain',
  '.wasm': 'application/wasm',
};

// Starts serving `folder`. `replaced` maps a file name to the bytes served in its place, or to
// null for a file the server does not have. Resolves with the page's address, the requests
// made so far (method and path) and a way to stop.
function serve_site(folder, replaced = {}) {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push({ method: request.method, path: request.url });
    let name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname).slice(1);
    if (name === '') name = 'index.html';
    const send = (status, body, type) => {
      response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      response.end(body);
    };
    const not_found = () => send(404, 'Not found', 'text/plain');
    if (name in replaced) {
      if (replaced[name] === null) not_found();
      else send(200, replaced[name], content_types[path.extname(name)] || 'application/octet-stream');
      return;
    }
    // Only the folder's own files, by their bare names.
    if (name.includes('/') || name.startsWith('.')) {
      not_found();
      return;
    }
    fs.readFile(path.join(folder, name), (failure, bytes) => {
      if (failure) not_found();
      else send(200, bytes, content_types[path.extname(name)] || 'application/octet-stream');
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        close: () => new Promise((closed) => {
          server.closeAllConnections?.();
          server.close(() => closed());
        }),
      });
    });
  });
}

module.exports = { serve_site };
