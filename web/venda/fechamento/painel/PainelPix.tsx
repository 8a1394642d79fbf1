// PIX received by hand into one of the company's accounts.
import { useRef, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Button, Kbd, Label } from '../../../shell/ui'
import { dois } from '../centavos'
import type { Pagamento } from '../pagamentos'
import { ListaDeOpcoes } from './ListaDeOpcoes'
import { CampoValor } from './CampoValor'
import { Moldura } from './moldura'
import type { ContaPix } from '../fechamentoHelper'

export interface PropsPainelPix {
  contas: readonly ContaPix[]
  sugerido: string
  aoLancar: (p: Pagamento) => void
}

export function PainelPix({ contas, sugerido, aoLancar }: PropsPainelPix) {
  const { t } = useTraducao()
  const [contaId, setContaId] = useState<number | null>(contas[0]?.id ?? null)
  const [valor, setValor] = useState(sugerido)
  const campo = useRef<HTMLInputElement>(null)
  const conta = contas.find((c) => c.id === contaId) ?? null
  const pode = conta !== null && Number(valor) > 0
  const registrar = () => {
    if (pode) aoLancar({ tipo: 'pix', valor: dois(valor), pixId: conta.id, conta: conta.descricao })
  }
  return (
    <Moldura titulo={t('fechamento.forma.pix')} testid="painel-pix">
      <div className="grid gap-4">
        <div className="grid gap-1.5">
          <Label>{t('fechamento.pix.conta')}</Label>
          {contas.length === 0 ? (
            <p className="text-sm text-destructive">{t('fechamento.pix.semContas')}</p>
          ) : (
            <ListaDeOpcoes
              rotulo={t('fechamento.pix.conta')}
              opcoes={contas.map((c) => ({ id: c.id, rotulo: c.descricao }))}
              selecionada={contaId}
              aoEscolher={(id) => {
                setContaId(id)
                campo.current?.focus()
              }}
              testid="lista-pix"
            />
          )}
        </div>
        <div className="grid gap-1.5">
          <Label htmlFor="pix-valor">{t('fechamento.valor')}</Label>
          <CampoValor
            id="pix-valor"
            ref={campo}
            value={valor}
            onChange={(n) => setValor(n === null ? '' : String(n))}
            onKeyDown={(e) => {
              if (e.key === 'Enter') {
                e.preventDefault()
                registrar()
              }
            }}
          />
        </div>
        <div className="flex justify-end">
          <Button onClick={registrar} disabled={!pode}>
            {t('fechamento.registrar')}
            <Kbd variant="on-primary">Enter</Kbd>
          </Button>
        </div>
      </div>
    </Moldura>
  )
}
