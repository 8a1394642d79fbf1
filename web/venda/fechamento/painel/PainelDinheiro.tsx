// Cash, in the base currency or another one the company takes: the value starts at what
// is missing (converted when another currency is chosen) and the entry always carries
// the base-currency amount.
import { useRef, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Kbd, Label, marcaFocoInicial } from '../../../shell/ui'
import { useCurrency } from '../../../shell/useCurrency'
import type { Pagamento, Saldo } from '../pagamentos'
import { daBase, ehMoedaBase, entradaDeDinheiro, paraBase, sinalDoCambio, type MoedaDoCaixa } from './contasDoPainel'
import { ListaDeOpcoes } from './ListaDeOpcoes'
import { CampoValor } from './CampoValor'
import { Moldura } from './moldura'
import { TabelaDasMoedas } from './TabelaDasMoedas'

export interface PropsPainelDinheiro {
  moedas: readonly MoedaDoCaixa[]
  pagamentos: readonly Pagamento[]
  saldo: Saldo
  sugerido: string
  aoLancar: (p: Pagamento) => void
}

const paraTexto = (n: number | null) => (n === null ? '' : String(n))

export function PainelDinheiro({ moedas, pagamentos, saldo, sugerido, aoLancar }: PropsPainelDinheiro) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const [indice, setIndice] = useState(0)
  const [valor, setValor] = useState(sugerido)
  const campo = useRef<HTMLInputElement>(null)
  const escolhida = moedas[indice] ?? null
  const estrangeira = indice > 0 && escolhida !== null && !ehMoedaBase(escolhida)

  const escolher = (i: number) => {
    setIndice(i)
    const m = moedas[i]
    setValor(i > 0 && m ? daBase(sugerido, m) : sugerido)
    requestAnimationFrame(() => {
      campo.current?.focus()
      campo.current?.select()
    })
  }

  const registrar = () => {
    const m = escolhida ?? { moeda_id: 0, descricao: '', simbolo: '', operacao: '/', cambio: 1 }
    const p = entradaDeDinheiro(valor, m, indice === 0)
    if (p) aoLancar(p)
  }

  return (
    <Moldura titulo={t('fechamento.forma.dinheiro')} testid="painel-dinheiro">
      <div className="grid gap-4">
        {moedas.length > 1 ? (
          <div className="grid gap-1.5">
            <Label>{t('fechamento.dinheiro.moeda')}</Label>
            <ListaDeOpcoes
              focarAoAbrir={false}
              rotulo={t('fechamento.dinheiro.moeda')}
              opcoes={moedas.map((m, i) => ({ id: i, rotulo: `${m.descricao || moeda.simbolo} (${m.simbolo || moeda.simbolo})` }))}
              selecionada={indice}
              aoEscolher={escolher}
              testid="lista-moedas"
            />
          </div>
        ) : null}
        <div className="grid gap-1.5">
          <Label htmlFor="dinheiro-valor">{t('fechamento.valor')}</Label>
          <CampoValor
            id="dinheiro-valor"
            ref={campo}
            {...{ [marcaFocoInicial]: '' }}
            autoFocus
            symbolOverride={estrangeira ? escolhida!.simbolo : undefined}
            value={valor}
            onChange={(n) => setValor(paraTexto(n))}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                registrar()
              }
            }}
          />
          {estrangeira ? (
            <p className="text-sm tabular-nums text-muted-foreground" data-testid="conversao">
              {sinalDoCambio(escolhida!)} {String(escolhida!.cambio)} = {moeda.formatCurrency(paraBase(valor || '0', escolhida!))}
            </p>
          ) : null}
        </div>
        <div className="flex justify-end">
          <Button onClick={registrar} disabled={!(Number(valor) > 0)}>
            {t('fechamento.registrar')}
            <Kbd variant="on-primary">Enter</Kbd>
          </Button>
        </div>
        {moedas.length > 1 ? <TabelaDasMoedas moedas={moedas} pagamentos={pagamentos} restante={saldo.restante} /> : null}
      </div>
    </Moldura>
  )
}

