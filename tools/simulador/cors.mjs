// Cross-origin rules: the desktop program's page comes from its own scheme, the browser
// tests from a loopback port. Only those origins get CORS headers; the terminal's own
// request headers are allowed by name, and the record count of a download is exposed.
export const ORIGEM_DO_APP = 'lumeno://localhost'

export const CABECALHOS_PERMITIDOS = [
  'authorization',
  'content-type',
  'canal-token',
  'pdv-token',
  'empresa-id',
  'motivo',
  'bucketaws',
  'file-name',
  'kind-report',
  'modelo',
  'serie-empresa',
  'armazenamento-empresa',
  'tipo-codigo',
  'tipo-fiscal',
  'data-pagamento',
  'versao',
  'modelo-impressao',
  'gridname',
  'incluir-faturados',
  'incluir-devolvidos',
  'produto-id',
  'grade-id',
  'reenviar',
  'permissao-venda-sem-estoque',
]

export const CABECALHOS_EXPOSTOS = ['X-Pdv-Registros']

const LOOPBACK = /^http:\/\/(127\.0\.0\.1|localhost)(:\d{1,5})?$/

export function origemPermitida(origem) {
  if (!origem) return false
  return origem === ORIGEM_DO_APP || LOOPBACK.test(origem)
}

/** Sets the CORS headers on `res`; answers true when the request was a preflight (already answered). */
export function aplicarCors(req, res) {
  const origem = req.headers.origin
  const permitida = origemPermitida(origem)
  if (permitida) {
    res.setHeader('Access-Control-Allow-Origin', origem)
    res.setHeader('Vary', 'Origin')
    res.setHeader('Access-Control-Expose-Headers', CABECALHOS_EXPOSTOS.join(', '))
  }
  if (req.method !== 'OPTIONS' || !req.headers['access-control-request-method']) return false
  if (!permitida) {
    res.writeHead(403).end()
    return true
  }
  res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT, DELETE, OPTIONS')
  res.setHeader('Access-Control-Allow-Headers', CABECALHOS_PERMITIDOS.join(', '))
  res.setHeader('Access-Control-Max-Age', '600')
  res.writeHead(204).end()
  return true
}
