import { describe, expect, it } from 'vitest'
import { fluxoAtualizacao, type PassosDaAtualizacao, type ResultadoVerificacao } from './atualizacao'

type Falha = 'baixar' | 'instalar' | null

function passos(verificacao: 'atualizada' | 'disponivel' | 'indisponivel', falha: Falha = null, windows = false) {
  const diario: string[] = []
  const resultado = (): ResultadoVerificacao => {
    if (verificacao === 'atualizada') return { estado: 'atualizada' }
    if (verificacao === 'indisponivel') return { estado: 'indisponivel', motivo: 'sem rede' }
    return {
      estado: 'disponivel',
      versao: '9.9.9',
      notas: '',
      async baixar(ao) {
        ao(0, 10)
        ao(10, 10)
        if (falha === 'baixar') throw new Error('conexão caiu')
      },
      async instalar() {
        diario.push('instalar')
        if (falha === 'instalar') throw new Error('instalador recusou')
      },
    }
  }
  const p: PassosDaAtualizacao = {
    verificar: async () => resultado(),
    anunciar: (c) => diario.push('passo ' + c),
    progresso: (b, t) => diario.push(`progresso ${b}/${t}`),
    avisar: (c, f) => diario.push(`erro ${c}: ${f instanceof Error ? f.message : String(f)}`),
    ehWindows: () => windows,
    reiniciar: async () => void diario.push('reiniciar'),
  }
  return { p, diario }
}

describe('fluxoAtualizacao', () => {
  it.each([
    ['sem versão nova segue sem passos', 'atualizada', null, false, 'vender', []],
    [
      'verificação que falha só avisa',
      'indisponivel',
      null,
      false,
      'vender',
      ['erro app.atualizacaoNaoVerificada: sem rede'],
    ],
    [
      'versão nova baixa, instala e reinicia',
      'disponivel',
      null,
      false,
      'bloquear',
      ['passo app.atualizacaoObrigatoria', 'progresso 0/10', 'progresso 10/10', 'instalar', 'passo app.reiniciando', 'reiniciar'],
    ],
    [
      'no Windows avisa da confirmação antes de instalar',
      'disponivel',
      null,
      true,
      'bloquear',
      [
        'passo app.atualizacaoObrigatoria',
        'progresso 0/10',
        'progresso 10/10',
        'passo app.confirmeNoWindows',
        'instalar',
        'passo app.reiniciando',
        'reiniciar',
      ],
    ],
    [
      'download que falha bloqueia sem instalar',
      'disponivel',
      'baixar',
      false,
      'bloquear',
      ['passo app.atualizacaoObrigatoria', 'progresso 0/10', 'progresso 10/10', 'erro app.atualizacaoFalhouBaixar: conexão caiu'],
    ],
    [
      'instalação que falha bloqueia sem reiniciar',
      'disponivel',
      'instalar',
      false,
      'bloquear',
      [
        'passo app.atualizacaoObrigatoria',
        'progresso 0/10',
        'progresso 10/10',
        'instalar',
        'erro app.atualizacaoFalhouInstalar: instalador recusou',
      ],
    ],
  ] as const)('%s', async (_nome, verificacao, falha, windows, esperado, passosEsperados) => {
    const { p, diario } = passos(verificacao, falha, windows)
    expect(await fluxoAtualizacao(p)).toBe(esperado)
    expect(diario).toEqual(passosEsperados)
  })
})
