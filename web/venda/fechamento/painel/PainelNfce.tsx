// Whether the settlement issues an NFC-e, and the buyer's document on it.
import { useState } from 'react'
import { documentoValido, mascararDocumentoDigitado, somenteDigitos } from '../../../shell/documentos'
import { useTraducao } from '../../../shell/i18n'
import { Button, Input, Kbd, Label, Switch } from '../../../shell/ui'
import { Moldura } from './moldura'

export interface PropsPainelNfce {
  ativo: boolean
  cpf: string
  travado: boolean
  aoAplicar: (ativo: boolean, cpf: string) => void
}

/** A document blocks applying only when typed and not a valid CPF or CNPJ. */
export const documentoDaNotaAceito = (cpf: string) => somenteDigitos(cpf) === '' || documentoValido(cpf)

export function PainelNfce({ ativo: inicial, cpf: cpfInicial, travado, aoAplicar }: PropsPainelNfce) {
  const { t } = useTraducao()
  const [ativo, setAtivo] = useState(inicial)
  const [cpf, setCpf] = useState(somenteDigitos(cpfInicial))
  const aceito = !ativo || documentoDaNotaAceito(cpf)
  const aplicar = () => {
    if (travado || !aceito) return
    aoAplicar(ativo, ativo ? cpf : '')
  }
  return (
    <Moldura titulo={t('fechamento.nfce.titulo')} testid="painel-nfce">
      {travado ? (
        <p className="text-sm text-muted-foreground">{t('fechamento.nfce.travado')}</p>
      ) : (
        <div
          className="grid gap-4"
          onKeyDown={(e) => {
            if (e.key === 'Enter' && e.ctrlKey) {
              e.preventDefault()
              aplicar()
            }
          }}
        >
          <label className="flex items-center gap-3 text-sm font-medium">
            <Switch checked={ativo} onCheckedChange={setAtivo} autoFocus aria-label={t('fechamento.nfce.titulo')} />
            {t('fechamento.nfce.titulo')}
          </label>
          {ativo ? (
            <div className="grid gap-1.5">
              <Label htmlFor="nfce-cpf">{t('fechamento.nfce.documento')}</Label>
              <Input
                id="nfce-cpf"
                inputMode="numeric"
                placeholder={t('fechamento.nfce.vazio')}
                value={mascararDocumentoDigitado(cpf)}
                aria-invalid={!aceito || undefined}
                onChange={(e) => setCpf(somenteDigitos(e.target.value).slice(0, 14))}
                onKeyDown={(e) => {
                  if (e.key === 'Enter') {
                    e.preventDefault()
                    aplicar()
                  }
                }}
              />
              {!aceito ? <p className="text-sm text-destructive">{t('fechamento.nfce.invalido')}</p> : null}
            </div>
          ) : null}
          <div className="flex justify-end">
            <Button onClick={aplicar} disabled={!aceito}>
              {t('fechamento.aplicar')}
              <Kbd variant="on-primary">Ctrl+Enter</Kbd>
            </Button>
          </div>
        </div>
      )}
    </Moldura>
  )
}
