// The update host: GET /beta/latest.json and the package it points at.
export function registrar(roteador, { atualizacao, FalhaHttp }) {
  const estado = atualizacao.estado
  const temPacote = () => estado.pacote && estado.versao

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/beta/latest.json',
    autenticacao: 'nenhum',
    tratar(ctx) {
      if (estado.modo === 'falhaNaVerificacao') throw new FalhaHttp(500, 'Servidor de atualização indisponível.')
      if (estado.modo === 'nenhuma' || !temPacote() || (estado.umaVez && estado.servidos > 0)) return { status: 204 }
      const base = `http://${ctx.cabecalho('host')}`
      return {
        status: 200,
        json: {
          version: estado.versao,
          notes: estado.notas,
          pub_date: new Date(ctx.agoraS() * 1000).toISOString(),
          platforms: {
            [estado.plataforma]: {
              url: `${base}/beta/pacotes/${encodeURIComponent(estado.versao)}.tar.gz`,
              signature: estado.assinatura,
            },
          },
        },
      }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/beta\/pacotes\/([^/]+)\.tar\.gz$/,
    autenticacao: 'nenhum',
    tratar(ctx) {
      if (estado.modo === 'falhaNoDownload') throw new FalhaHttp(500, 'Falha ao servir o pacote.')
      if (!temPacote() || ctx.params[0] !== estado.versao) throw new FalhaHttp(404, 'Pacote não encontrado.')
      const pacote = estado.pacote
      const cabecalhos = { 'Content-Type': 'application/gzip', 'Content-Length': String(pacote.length) }
      if (!estado.pausaMs) {
        estado.servidos++
        return { status: 200, corpo: pacote, cabecalhos }
      }
      const pausa = estado.pausaMs
      return {
        status: 200,
        cabecalhos,
        async escrever(res) {
          const passo = Math.ceil(pacote.length / 16)
          for (let i = 0; i < pacote.length && !res.destroyed; i += passo) {
            res.write(pacote.subarray(i, i + passo))
            if (i + passo >= pacote.length) estado.servidos++
            else await new Promise((ok) => setTimeout(ok, pausa))
          }
          res.end()
        },
      }
    },
  })
}
