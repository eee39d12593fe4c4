// Text files of the project's "WebFile/" folder, read and written through
// the data command of the studio's web server.
function send(command) {
  const body = "data=" + encodeURIComponent(JSON.stringify(command));
  return fetch("/", {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body,
    cache: "no-store",
  }).then((reply) => {
    if (!reply.ok) throw new Error(`the server refused "${command.file}" (${reply.status})`);
    return reply.text();
  });
}

// Resolves to the file's text ("" when it does not exist yet).
export function readFile(name) {
  return send({ cmm: 0, ident: "quolvex", file: String(name) });
}

// Resolves when the file holds exactly `text`.
export function writeFile(name, text) {
  return send({ cmm: 1, ident: "quolvex", file: String(name), text: String(text) }).then(() => undefined);
}
