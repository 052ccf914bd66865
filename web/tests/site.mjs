// What the browser scripts share: a static server on the loopback interface for the page's
// files, the game's state dump read from a page, and small test helpers.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
               '.wasm': 'application/wasm', '.data': 'application/octet-stream'};

// Serves `dir` on 127.0.0.1 at a free port; resolves to the listening server.
export function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    let file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache'});
      res.end(data);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export function check(ok, what) {
  if (!ok) throw new Error(what);
  console.log('ok:', what);
}

export const sleep = ms => new Promise(r => setTimeout(r, ms));

// The game's own state: the objects the tests read, by path.
export async function state(page) {
  const text = await page.evaluate(() => Module.ccall('mechline_state_dump', 'string', [], []));
  const dump = JSON.parse(text);
  const byPath = new Map(dump.objects.map(o => [o.path, o]));
  const field = (p, type, name) => {
    const o = byPath.get(p);
    const c = o && o.components.find(k => k.type === type);
    return c ? c.fields[name] : undefined;
  };
  return {dump, byPath, field, active: p => !!(byPath.get(p) && byPath.get(p).active)};
}
