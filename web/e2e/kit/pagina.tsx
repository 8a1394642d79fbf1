// A page of the UI kit for the browser tests: `?c=<cena>` picks one scene, and every
// answer a component gives is appended to `window.__eventos`.
import { StrictMode, useRef, useState } from 'react'
import { createRoot } from 'react-dom/client'
import './estilos.css'
import { definirFonteMoeda, formatoMoedaPadrao, type FormatoMoeda } from '../../shell/fontesEmpresa'
import { iniciarTraducoes } from '../../shell/i18n'
import {
  Button,
  ConfirmDialog,
  CotacaoInput,
  CurrencyInputTotal,
  CurrencyInputUnit,
  DateRangeFilter,
  Dialog,
  DialogContent,
  DialogTitle,
  Input,
  marcaCamadaAcima,
  PercentInput,
  QuantityInput,
  SearchableSelect,
  Toaster,
  useEnterComoTab,
  useTeclaConcluir,
  type Opcao,
} from '../../shell/ui'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
const registrar = (e: unknown) => window.__eventos.push(e)

const params = new URLSearchParams(location.search)
const cena = params.get('c') ?? ''
const casasTotal = Number(params.get('casas') ?? '2')
const moeda: FormatoMoeda = { ...formatoMoedaPadrao, casasTotalizador: casasTotal, casasUnitario: 3 }
definirFonteMoeda({ atual: () => moeda, subscribe: () => () => {}, garantirCarregado: () => {} })
iniciarTraducoes()

function Confirmacao() {
  const [aberta, setAberta] = useState(false)
  const fica = params.has('fica')
  return (
    <>
      <Button data-testid="abrir" onClick={() => setAberta(true)}>abrir</Button>
      <ConfirmDialog
        aberta={aberta}
        titulo="Excluir?"
        descricao={'linha 1\nlinha 2'}
        perigoso
        aoResponder={(sim) => {
          registrar(sim)
          if (!fica) setAberta(false)
        }}
      />
    </>
  )
}

function Pilha() {
  const [a, setA] = useState(false)
  const [b, setB] = useState(false)
  const [camada, setCamada] = useState(false)
  return (
    <>
      <Button data-testid="abrir-a" onClick={() => setA(true)}>A</Button>
      <Dialog open={a} onOpenChange={(v) => { setA(v); registrar('a:' + v) }}>
        <DialogContent data-testid="dialogo-a">
          <DialogTitle>A</DialogTitle>
          <Input data-testid="campo-a" />
          <Input data-testid="campo-a-inicial" data-foco-inicial="" />
          <Button data-testid="abrir-b" onClick={() => setB(true)}>B</Button>
          <Dialog open={b} onOpenChange={(v) => { setB(v); registrar('b:' + v) }}>
            <DialogContent data-testid="dialogo-b">
              <DialogTitle>B</DialogTitle>
              <Button data-testid="camada" onClick={() => setCamada((x) => !x)}>camada</Button>
            </DialogContent>
          </Dialog>
        </DialogContent>
      </Dialog>
      {camada ? (
        <div {...{ [marcaCamadaAcima]: '' }} data-testid="painel-acima" style={{ position: 'fixed', bottom: 0, right: 0, width: 40, height: 40, zIndex: 100, pointerEvents: 'auto' }}>
          <button data-testid="tirar-camada" onClick={() => setCamada(false)}>x</button>
        </div>
      ) : null}
    </>
  )
}

function Formulario() {
  const aoTeclar = useEnterComoTab()
  return (
    <div onKeyDown={(e) => registrar('acima:' + e.key + ':' + (e.defaultPrevented ? 'tratada' : 'livre'))}>
      <form data-testid="form" onKeyDown={aoTeclar} onSubmit={(e) => { e.preventDefault(); registrar('submit') }}>
        <Input data-testid="f1" defaultValue="abc" />
        <input type="hidden" name="oculto" />
        <Input data-testid="f-desabilitado" disabled />
        <Input data-testid="f2" />
        <Button data-testid="botao" onClick={() => registrar('clique')}>ok</Button>
        <textarea data-testid="area" />
        <Input data-testid="f3" tabIndex={-1} />
        <Input data-testid="ultimo" />
      </form>
    </div>
  )
}

const muitas: Opcao[] = Array.from({ length: 250 }, (_, i) => ({ value: String(i), label: `Cliente ${i}` }))

function Concluir() {
  const [dialogo, setDialogo] = useState(false)
  const [valor, setValor] = useState<string | null>('150')
  const escopo = useRef<HTMLDivElement>(null)
  useTeclaConcluir(() => registrar('tela'))
  return (
    <>
      <SearchableSelect options={muitas} value={valor} onValueChange={(v) => { setValor(v); registrar('escolheu:' + v) }} />
      <Button data-testid="abrir-dialogo" onClick={() => setDialogo(true)}>dialogo</Button>
      <Dialog open={dialogo} onOpenChange={setDialogo}>
        <DialogContent ref={escopo} data-testid="dialogo">
          <DialogTitle>D</DialogTitle>
          <ConcluirDialogo escopo={escopo} />
          <SearchableSelect options={muitas.slice(0, 3)} value={null} onValueChange={() => {}} />
        </DialogContent>
      </Dialog>
    </>
  )
}
function ConcluirDialogo({ escopo }: { escopo: React.RefObject<HTMLDivElement | null> }) {
  useTeclaConcluir(() => registrar('dialogo'), { escopo })
  return <Input data-testid="campo-dialogo" />
}

function Numeros() {
  const entradas = [
    ['total', CurrencyInputTotal],
    ['unitario', CurrencyInputUnit],
    ['quantidade', QuantityInput],
    ['percentual', PercentInput],
    ['cotacao', CotacaoInput],
  ] as const
  const inicial = params.get('v')
  const [valores, setValores] = useState<Record<string, number | string | null>>(() =>
    Object.fromEntries(entradas.map(([n]) => [n, inicial === null ? null : inicial])),
  )
  return (
    <div style={{ display: 'grid', gap: 8, width: 300 }}>
      {entradas.map(([nome, Comp]) => (
        <Comp
          key={nome}
          data-testid={nome}
          value={valores[nome]}
          onChange={(v) => {
            registrar([nome, v])
            setValores((x) => ({ ...x, [nome]: v }))
          }}
        />
      ))}
      <Button data-testid="externo" onClick={() => setValores((x) => ({ ...x, quantidade: 7.25 }))}>externo</Button>
      <Input data-testid="outro" />
    </div>
  )
}

function Periodo() {
  return <DateRangeFilter defaultPreset="personalizado" onChange={(r) => registrar([r.dataInicio?.toISOString() ?? null, r.dataFinal?.toISOString() ?? null])} />
}

const cenas: Record<string, () => React.JSX.Element> = { confirmacao: Confirmacao, pilha: Pilha, formulario: Formulario, concluir: Concluir, numeros: Numeros, periodo: Periodo }
const Cena = cenas[cena] ?? (() => <p>cena desconhecida</p>)

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <main style={{ padding: 16 }}>
      <Cena />
    </main>
    <Toaster />
  </StrictMode>,
)
