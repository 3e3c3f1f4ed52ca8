#include "emission/envia_nota_eletronica.h"

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "emission/enviar_dfe.h"
#include "emission/nota_fiscal.h"
#include "emission/registro_nota.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace emission {

namespace {

IConsoleNotaEletronica* gConsole = nullptr;

}  // namespace

void RegistraConsoleNotaEletronica(IConsoleNotaEletronica* console) { gConsole = console; }

IConsoleNotaEletronica* ConsoleNotaEletronica() { return gConsole; }

void enviaNotaEletronica(const TNotaFiscal& gerador, int movimento, int modelo_nota,
                         const std::string& codigo, bool naomostratela, bool pedecpf,
                         IComplementosEnviarDFe* complementos, IConsoleNotaEletronica* console) {
  common::CADNFE()._cod_nota = codigo;
  if (modelo_nota != tdNFCe) {
    if (console == nullptr) console = gConsole;
    if (console == nullptr) throw rtl::Exception("Console de emissão de NF-e não disponível.");
    console->Abre(movimento, modelo_nota, codigo, naomostratela, gerador._cpfcnpj,
                  gerador._obsnota);
    return;
  }
  const db::TQuery& parametrosNota = common::Cad().parametros_nota;
  const db::TField* sat = parametrosNota.Active() && !parametrosNota.IsEmpty()
                              ? parametrosNota.FindField("utiliza_sat")
                              : nullptr;
  TForm_EnviarDFe form(complementos);
  form.acao = "enviar";
  form.ModeloNota = "NFCE";
  form.pedecpf = pedecpf;
  form.cpfcnpj = gerador._cpfcnpj;
  form.obsnota = gerador._obsnota;
  form.utiliza_sat = sat != nullptr && rtl::Trim(sat->AsString()) == "S";
  form.ShowModal();
}

}  // namespace emission
