// Cheques, one after another: Enter walks the fields and registers from the value; after
// each one the operator may keep the bank, account and drawer for the next cheque.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { dataParaDigitar, hojeIso, lerDataDigitada, mascararDataDigitada } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Button, ConfirmDialog, Input, Kbd, Label } from '../../../shell/ui'
import { dois } from '../centavos'
import type { Cheque, Pagamento } from '../pagamentos'
import { CampoValor } from './CampoValor'
import { Moldura } from './moldura'

export interface PropsPainelCheque {
  sugerido: string
  aoLancar: (valor: string, cheque: Cheque) => void
  aoConcluir: () => void
}

type Campo = Exclude<keyof Cheque, 'vencimento'>
const campos: Campo[] = ['banco', 'agencia', 'agencia_digito', 'conta', 'conta_digito', 'emitente', 'cpf_cnpj', 'numero']
const vazio: Record<Campo, string> = { banco: '', agencia: '', agencia_digito: '', conta: '', conta_digito: '', emitente: '', cpf_cnpj: '', numero: '' }

/** What "Reaproveitar" keeps of the last cheque: everything but its number and due date. */
export function reaproveitarCheque(c: Cheque, hoje: string): Cheque {
  return { ...c, numero: '', vencimento: hoje }
}

export function PainelCheque({ sugerido, aoLancar, aoConcluir }: PropsPainelCheque) {
  const { t } = useTraducao()
  const [dados, setDados] = useState<Record<Campo, string>>(vazio)
  const [vencimento, setVencimento] = useState(() => dataParaDigitar(hojeIso()))
  const [valor, setValor] = useState(sugerido)
  const [perguntar, setPerguntar] = useState(false)
  const corpo = useRef<HTMLDivElement>(null)
  const sugeridoAtual = useRef(sugerido)
  sugeridoAtual.current = sugerido

  useEffect(() => {
    corpo.current?.querySelector<HTMLInputElement>('#cheque-banco')?.focus()
  }, [])

  const pode = dados.banco.trim() !== '' && dados.numero.trim() !== '' && Number(valor) > 0
  const registrar = () => {
    if (!pode) return
    const cheque: Cheque = { ...dados, vencimento: lerDataDigitada(vencimento) ?? hojeIso() }
    aoLancar(dois(valor), cheque)
    setPerguntar(true)
  }

  const responder = (sim: boolean) => {
    setPerguntar(false)
    if (!sim) return aoConcluir()
    const mantido = reaproveitarCheque({ ...dados, vencimento: '' }, hojeIso())
    setDados({ ...vazio, ...Object.fromEntries(campos.map((c) => [c, mantido[c]])) })
    setVencimento(dataParaDigitar(mantido.vencimento))
    setValor(sugeridoAtual.current)
    requestAnimationFrame(() => corpo.current?.querySelector<HTMLInputElement>('#cheque-numero')?.focus())
  }

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'Enter' || e.target instanceof HTMLButtonElement) return
    e.preventDefault()
    const el = e.target as HTMLInputElement
    if (el.id === 'cheque-valor') return registrar()
    const todos = Array.from(corpo.current?.querySelectorAll<HTMLInputElement>('input') ?? [])
    const i = todos.indexOf(el)
    todos[i + 1]?.focus()
    todos[i + 1]?.select()
  }

  const campo = (c: Campo, largura = '') => (
    <div className={`grid gap-1.5 ${largura}`} key={c}>
      <Label htmlFor={`cheque-${c}`}>{t(`fechamento.cheque.${c}`)}</Label>
      <Input id={`cheque-${c}`} value={dados[c]} maxLength={c === 'emitente' ? 120 : 30} onChange={(e) => setDados((d) => ({ ...d, [c]: e.target.value }))} />
    </div>
  )

  return (
    <Moldura titulo={t('fechamento.forma.cheque')} testid="painel-cheque">
      <div ref={corpo} className="grid gap-3" onKeyDown={aoTeclar}>
        <div className="grid grid-cols-[1fr_1fr_5rem_1fr_5rem] gap-3">
          {campo('banco')}
          {campo('agencia')}
          {campo('agencia_digito')}
          {campo('conta')}
          {campo('conta_digito')}
        </div>
        <div className="grid grid-cols-[2fr_1fr] gap-3">
          {campo('emitente')}
          {campo('cpf_cnpj')}
        </div>
        <div className="grid grid-cols-3 gap-3">
          {campo('numero')}
          <div className="grid gap-1.5">
            <Label htmlFor="cheque-vencimento">{t('fechamento.cheque.vencimento')}</Label>
            <Input id="cheque-vencimento" inputMode="numeric" placeholder={t('campoData.placeholder')} value={vencimento} onChange={(e) => setVencimento(mascararDataDigitada(e.target.value))} />
          </div>
          <div className="grid gap-1.5">
            <Label htmlFor="cheque-valor">{t('fechamento.valor')}</Label>
            <CampoValor id="cheque-valor" value={valor} onChange={(n) => setValor(n === null ? '' : String(n))} />
          </div>
        </div>
        <div className="flex justify-end">
          <Button onClick={registrar} disabled={!pode}>
            {t('fechamento.registrar')}
            <Kbd variant="on-primary">Enter</Kbd>
          </Button>
        </div>
      </div>
      <ConfirmDialog aberta={perguntar} titulo={t('fechamento.cheque.reaproveitar')} descricao={t('fechamento.cheque.reaproveitarTexto')} aoResponder={responder} />
    </Moldura>
  )
}
