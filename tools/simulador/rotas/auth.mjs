// The back-office token: GET /auth/token with the operator's basic credentials (the
// password as typed, compared by its MD5 with the seeded user) and the channel token.
// With a terminal token the company is the terminal's; without one (installation) an
// operator of several companies gets the list (202) until `empresa-id` picks one.
import { createHash, timingSafeEqual } from 'node:crypto'
import { assinarJwt } from '../jwt.mjs'

export function lerBasic(cabecalho) {
  const m = /^Basic ([A-Za-z0-9+/]+={0,2})$/.exec(String(cabecalho ?? ''))
  if (!m) return null
  const texto = Buffer.from(m[1], 'base64').toString('utf8')
  const i = texto.indexOf(':')
  if (i < 0) return null
  return { user: texto.slice(0, i), senha: texto.slice(i + 1) }
}

function iguais(a, b) {
  const x = Buffer.from(String(a ?? ''), 'utf8')
  const y = Buffer.from(String(b ?? ''), 'utf8')
  return x.length === y.length && timingSafeEqual(x, y)
}

const md5 = (t) => createHash('md5').update(t, 'utf8').digest('hex')

function empresaDoToken(e) {
  return {
    empresa_id: e.empresa_id,
    pais_fiscal: { pais_id: e.pais_id },
    armazenamento_id: e.armazenamento_id,
    tabela_preco_id: e.tabela_preco_id,
    nomeresumido: e.nomeresumido,
    n_unidade: e.n_unidade,
  }
}

export function registrar(roteador, { dados, chaves, segredoJwt, controles, agoraS }) {
  const recusa = (texto) => ({ status: 401, json: { error: texto } })

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/auth/token',
    autenticacao: 'basic',
    tratar(ctx) {
      if (!iguais(ctx.cabecalho('canal-token'), chaves.tokenCanal)) return recusa('Canal não autorizado.')
      const cred = lerBasic(ctx.cabecalho('authorization'))
      if (!cred) return recusa('Credenciais ausentes.')
      const usuario = (dados.linhas.usuarios ?? []).find(
        (u) => String(u.usuario ?? '').trim().toLowerCase() === cred.user.trim().toLowerCase(),
      )
      if (!usuario || !usuario.senha || !iguais(md5(cred.senha), String(usuario.senha).trim().toLowerCase()))
        return recusa('Usuário ou senha inválidos.')
      const conta = dados.contas.usuarios.find((c) => c.usuario_id === usuario.id)
      const empresas = (conta?.empresas ?? [])
        .map((id) => dados.contas.empresas.find((e) => e.empresa_id === id))
        .filter(Boolean)
      if (!empresas.length) return recusa('Usuário sem acesso a nenhuma empresa.')

      let escolhida = null
      const tokenPdv = ctx.cabecalho('pdv-token')
      const empresaId = ctx.cabecalho('empresa-id')
      if (tokenPdv !== undefined) {
        const pdv = (dados.linhas.pdv ?? []).find((p) => iguais(p.token, tokenPdv))
        if (!pdv) return recusa('PDV não autorizado.')
        escolhida = empresas.find((e) => e.empresa_id === pdv.empresa_id)
        if (!escolhida) return recusa('Usuário sem acesso à empresa deste PDV.')
      } else if (empresaId !== undefined) {
        escolhida = empresas.find((e) => String(e.empresa_id) === String(empresaId).trim())
        if (!escolhida) return { status: 403, json: { error: 'Usuário sem acesso a esta empresa.' } }
      } else if (empresas.length === 1) {
        escolhida = empresas[0]
      } else {
        return {
          status: 202,
          json: empresas.map((e) => ({ empresa_id: e.empresa_id, empresa: e.empresa, razao: e.razao, nomeresumido: e.nomeresumido })),
        }
      }
      const iat = agoraS()
      const exp = controles.regras.expFixo ?? iat + controles.regras.validadeTokenS
      const jwt_token = assinarJwt(
        { sub: usuario.usuario, colaborador_id: conta.colaborador_id, empresa: [empresaDoToken(escolhida)], iat, exp },
        segredoJwt,
      )
      return { status: 200, json: { jwt_token } }
    },
  })
}
