// The printing screens for the browser tests: `?c=<cena>` picks one; what the pieces
// report goes to `window.__eventos`. Outside the program there is no host: printer lists
// are empty and settings are kept in memory, as the real services do there. A case that
// starts a test host (`window.__hostInvocar`) gets the program's own commands instead.
import { StrictMode, useCallback, useEffect, useRef, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { config } from '../../shell/config'
import { iniciarTraducoes } from '../../shell/i18n'
import { Toaster } from '../../shell/ui'
import { PainelConfiguracao } from '../../impressao/configuracao/PainelConfiguracao'
import { EscolhaFormatoImpressao, type FormatoImpressao } from '../../impressao/servico/EscolhaFormatoImpressao'
import { useImpressaoDav } from '../../impressao/a4/useImpressaoDav'
import { DialogoImpressaoDav, type FormatoDav } from '../../impressao/a4/DialogoImpressaoDav'
import { useDavA4 } from '../../impressao/a4/useDavA4'
import type { VendaCupom } from '../../impressao/cupons/venda'
import type { DocumentoImpressao } from '../../impressao/documento'
import type { OpcoesAoConcluir } from '../../impressao/servico/useImpressaoAoConcluir'
import { lojaDeTeste, vendaCompleta } from '../../impressao/testes/vendaDeTeste'
import { ligarHostDoCaso } from '../semeadura'

declare global {
  interface Window {
    __eventos: unknown[]
    __liberar: () => void
    __config: () => unknown
    __abrir: () => void
    __imagens: () => Promise<Record<string, string>>
    __gerarA4: () => Promise<string>
  }
}
window.__eventos = []
ligarHostDoCaso()
const registrar = (e: unknown) => window.__eventos.push(e)
window.__config = () => config.getSettings()
const params = new URLSearchParams(location.search)
const cena = params.get('c') ?? ''

// Builds wait for the test to let them go, one at a time, in order.
const pendentes: (() => void)[] = []
window.__liberar = () => pendentes.shift()?.()

function CenaDav() {
  const real = useDavA4()
  const segurar = params.get('segurar') === '1'
  const gerar = useCallback(
    async (venda: VendaCupom, segundaVia: boolean) => {
      registrar(['gerar', segundaVia])
      if (segurar) await new Promise<void>((ok) => pendentes.push(ok))
      const r = await real({ ...venda, empresa: { empresa: lojaDeTeste.nome, cnpj: lojaDeTeste.documento } }, segundaVia)
      registrar(['gerado', r.modo])
      return r
    },
    [real, segurar],
  )
  const aoConcluir = useCallback((documento: DocumentoImpressao, opcoes: OpcoesAoConcluir) => {
    registrar(['termica', documento.titulo, opcoes.direto, opcoes.rotulo])
    opcoes.aoTerminar?.()
  }, [])
  const { abrir, dialogo } = useImpressaoDav({ documentoDaVenda: (v) => ({ titulo: `cupom venda ${v.documento}`, blocos: [] }), aoConcluir, gerar })
  const aberto = useRef(false)
  useEffect(() => {
    window.__abrir = () => {
      const itens = Number(params.get('itens') ?? '0')
      const venda = itens > 0 ? { ...vendaCompleta(), itens: Array.from({ length: itens }, (_, i) => ({ produto_id: i + 1, descricao: `ITEM ${i + 1}`, quantidade: '1', valor_unitario: '2', vl_produtos: '2' })) } : vendaCompleta()
      abrir(venda, () => registrar('terminou'))
    }
    if (aberto.current) return
    aberto.current = true
    void config
      .save({ ...config.getSettings(), davFormato: (params.get('formato') as 'a4') ?? 'cupom', davAcao: (params.get('acao') as 'visualizar') ?? 'imprimir', impressoraA4: params.get('impressora') ?? '' })
      .then(() => window.__abrir())
  }, [abrir])
  return <main className="p-6">{dialogo}</main>
}

const paraBase64 = (b: Uint8Array) => {
  let s = ''
  for (const c of b) s += String.fromCharCode(c)
  return btoa(s)
}

// The A4 document as the program makes it, with the logo the test host holds: the case
// writes the logo file, `__gerarA4` answers the PDF (base64). `__imagens` draws the same
// 60 × 30 red picture in the formats the web view can write.
function CenaLogo() {
  const gerar = useDavA4()
  useEffect(() => {
    window.__gerarA4 = async () => {
      const venda: VendaCupom = { ...vendaCompleta(), itens: vendaCompleta().itens!.slice(0, 1), desdobramento: [], dados_adicionais: null }
      return paraBase64((await gerar({ ...venda, empresa: { empresa: lojaDeTeste.nome, cnpj: lojaDeTeste.documento } }, false)).pdf)
    }
    window.__imagens = async () => {
      const tela = document.createElement('canvas')
      tela.width = 60
      tela.height = 30
      const g = tela.getContext('2d')!
      g.fillStyle = '#ff0000'
      g.fillRect(0, 0, 60, 30)
      const r: Record<string, string> = {}
      for (const [nome, tipo] of [['png', 'image/png'], ['jpg', 'image/jpeg'], ['webp', 'image/webp']]) {
        const blob = await new Promise<Blob | null>((ok) => tela.toBlob(ok, tipo, 1))
        r[nome] = paraBase64(new Uint8Array(await blob!.arrayBuffer()))
      }
      return r
    }
    registrar('pronta')
  }, [gerar])
  return <main className="p-6" />
}

// The dialog alone over two A4 queues (outside the program the real lists are empty).
function CenaFilas() {
  const [formato, setFormato] = useState<FormatoDav>('a4')
  const [impressora, setImpressora] = useState('Balcão A4')
  return (
    <main className="p-6">
      <DialogoImpressaoDav
        aberto
        formato={formato}
        aoMudarFormato={(f) => (registrar(['formato', f]), setFormato(f))}
        filas={['Balcão A4', 'Escritório A4']}
        impressora={impressora}
        aoMudarImpressora={(v) => (registrar(['impressora', v]), setImpressora(v))}
        segundaVia={false}
        aoMudarSegundaVia={() => {}}
        visualizar={false}
        aoMudarVisualizar={() => {}}
        modo="duasNaFolha"
        ocupado={false}
        podeConfirmar
        aoConfirmar={() => registrar(['imprimir', impressora])}
        aoFechar={() => registrar('fechar')}
      />
    </main>
  )
}

function CenaFormatos() {
  const opcoes = params.get('opcoes')?.split(',') as FormatoImpressao[] | undefined
  return (
    <main className="flex justify-end p-6">
      <EscolhaFormatoImpressao aoEscolher={(f) => registrar(f)} opcoes={opcoes} compacto={params.get('compacto') === '1'} />
    </main>
  )
}

function CenaConfiguracao() {
  return (
    <main className="flex h-screen flex-col">
      <PainelConfiguracao aoSair={() => registrar('sair')} />
    </main>
  )
}

iniciarTraducoes()
const cenas: Record<string, () => React.JSX.Element> = { dav: CenaDav, logo: CenaLogo, filas: CenaFilas, formatos: CenaFormatos, configuracao: CenaConfiguracao }
const Cena = cenas[cena] ?? (() => <main>cena desconhecida</main>)
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Cena />
    <Toaster />
  </StrictMode>,
)
