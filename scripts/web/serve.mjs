// A static file server for the page on 127.0.0.1, for the page's tests and `scripts/play --web`.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.svg': 'image/svg+xml' };

/// Serves `root`; resolves to { url, close } once listening. Port 0 picks a free one.
export function startServer(root, port = 0) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.join(root, path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, ''));
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404, { 'Content-Type': 'text/plain' });
        res.end('not found');
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}`,
      close: () => server.close(),
    }));
  });
}

// node scripts/web/serve.mjs DIR PORT: serves until stopped.
if (process.argv[1] && import.meta.url === `file://${path.resolve(process.argv[1])}`) {
  const [dir, port] = process.argv.slice(2);
  startServer(path.resolve(dir), Number(port || 8080)).then((s) => {
    console.log(`snowcrowd is served at ${s.url}/index.html (Ctrl+C stops)`);
  }).catch((e) => {
    console.error(`play: cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}
