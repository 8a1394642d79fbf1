// The signed-in user's own profile under /workspace/perfil (the token's subject is the
// login), the WhatsApp verification by a code, and the time-zone library the profile
// offers. A saved nickname and language go to the user's row as well, so the next access
// batch carries them.

const copia = (v) => JSON.parse(JSON.stringify(v))

const FUSOS = [
  { id: 1, descricao: 'America/Sao_Paulo', utc: '-03:00' },
  { id: 2, descricao: 'America/Manaus', utc: '-04:00' },
  { id: 3, descricao: 'America/Asuncion', utc: '-03:00' },
  { id: 4, descricao: 'UTC' },
]
const IDIOMAS = new Set(['pt_BR', 'es', 'en'])
const PAISES = new Set(['55', '595'])

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp } = contexto
  contexto.bibliotecas ??= {}
  contexto.bibliotecas.time_zone ??= copia(FUSOS)

  const usuario = (ctx) => {
    const login = String(ctx.jwt?.sub ?? '')
    const u = (dados.linhas.usuarios ?? []).find((x) => x.usuario === login)
    if (!u) throw new FalhaHttp(404, 'Usuário não encontrado.')
    return u
  }
  let perfis = new Map()
  let codigos = []
  function de(id) {
    if (!perfis.has(id)) {
      const u = (dados.linhas.usuarios ?? []).find((x) => Number(x.id) === id) ?? {}
      perfis.set(id, {
        nome_completo: u.nome_completo ?? null,
        apelido: u.apelido ?? null,
        usuario: u.usuario ?? null,
        data_nascimento: null,
        utc_id: 1,
        idioma: String(u.idioma ?? 'pt-BR').replace('-', '_'),
        avatar_id: null,
        avatar_url: null,
        // the demo operator's phone is kept with its country code in front
        fone: id === 1 ? '5541999887766' : '',
        codigo_pais: '55',
        whatsapp_confirmado: false,
        permitir_mudar_avatar: true,
        permitir_mudar_apelido: true,
      })
    }
    return perfis.get(id)
  }
  contexto.perfis = {
    de,
    get codigos() {
      return codigos
    },
    reiniciar() {
      perfis = new Map()
      codigos = []
    },
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/workspace/perfil',
    autenticacao: 'bearer',
    tratar: (ctx) => ({ status: 200, json: copia(de(Number(usuario(ctx).id))) }),
  })

  roteador.adicionar({
    metodo: 'PUT',
    caminho: '/workspace/perfil',
    autenticacao: 'bearer',
    tratar(ctx) {
      const u = usuario(ctx)
      const p = de(Number(u.id))
      const corpo = ctx.json() ?? {}
      const apelido = String(corpo.apelido ?? '').trim()
      if (!apelido) throw new FalhaHttp(400, 'Informe o apelido.')
      if (p.permitir_mudar_apelido === false && apelido !== p.apelido) throw new FalhaHttp(403, 'O apelido não pode ser alterado.')
      if (!IDIOMAS.has(corpo.idioma)) throw new FalhaHttp(400, 'Idioma inválido.')
      const nascimento = corpo.data_nascimento
      if (nascimento !== null && !(typeof nascimento === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(nascimento)))
        throw new FalhaHttp(400, 'Data de nascimento inválida.')
      if (corpo.utc_id !== undefined && !contexto.bibliotecas.time_zone.some((f) => f.id === corpo.utc_id)) throw new FalhaHttp(400, 'Fuso horário inválido.')
      if ('arquivo' in corpo) {
        if (corpo.arquivo === null) {
          p.avatar_id = null
          p.avatar_url = null
        } else {
          const arquivo = contexto.arquivos?.get(String(corpo.arquivo?.id ?? ''))
          if (!arquivo) throw new FalhaHttp(400, 'Arquivo não encontrado.')
          p.avatar_id = arquivo.id
          p.avatar_url = `http://${ctx.cabecalho('host')}/file/${arquivo.id}`
        }
      }
      Object.assign(p, { apelido, idioma: corpo.idioma, data_nascimento: nascimento })
      if (corpo.utc_id !== undefined) p.utc_id = corpo.utc_id
      u.apelido = apelido
      u.idioma = corpo.idioma.replace('_', '-')
      contexto.perfisSalvos ??= []
      contexto.perfisSalvos.push(copia(corpo))
      return { status: 200, json: { error: false, msg: 'Perfil salvo.' } }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/workspace/conta/whatsapp/token',
    autenticacao: 'bearer',
    tratar(ctx) {
      const u = usuario(ctx)
      const p = de(Number(u.id))
      const { numero, codigo_pais } = ctx.json() ?? {}
      if (p.whatsapp_confirmado) throw new FalhaHttp(409, 'Este número já foi verificado.')
      if (!PAISES.has(String(codigo_pais))) throw new FalhaHttp(400, 'Código de país inválido.')
      const digitos = String(numero ?? '')
      if (!/^\d{8,11}$/.test(digitos)) throw new FalhaHttp(400, 'Número de telefone inválido.')
      const codigo = String(100000 + ((Number(digitos.slice(-6)) * 7 + codigos.length) % 900000))
      codigos.push({ usuarioId: Number(u.id), numero: digitos, codigo_pais: String(codigo_pais), codigo })
      p.fone = digitos
      p.codigo_pais = String(codigo_pais)
      return { status: 200, json: { error: false, msg: 'Código enviado.' } }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/workspace/conta/whatsapp/confirm',
    autenticacao: 'bearer',
    tratar(ctx) {
      const u = usuario(ctx)
      const p = de(Number(u.id))
      const { token } = ctx.json() ?? {}
      const ultimo = [...codigos].reverse().find((c) => c.usuarioId === Number(u.id))
      if (!ultimo || String(token ?? '') !== ultimo.codigo) throw new FalhaHttp(400, 'Código inválido.')
      p.whatsapp_confirmado = true
      return { status: 200, json: { error: false, msg: 'Número verificado.' } }
    },
  })
}
