#include "app/contingencia.h"

#include <exception>
#include <set>

#include "app/tela_quorvantix.h"
#include "app/ws_liberacao_kz.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/sql.h"
#include "emission/envia_nfce.h"
#include "emission/envio_nota.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

// The contingency balloons stay until the operator closes them.
constexpr int kBalaoMsContingencia = 10000000;

// Opens the company's ticket when the last notice is not from today (`avisar`), and dates
// the notice.
void AvisoSuporte(TForm_TelaQuorvantix& form, int empresa, int quantidade,
                  rtl::TDateTime maisAntiga, bool avisar) {
  if (!avisar) return;
  try {
    gravaChamado(form.Rest, form._cod_cliente, "MONITOR NOTA", common::Cad()._versao,
                 "NOTA(S)EM CONTINGENCIA OU ERRO",
                 "Atencao! Existem " + rtl::IntToStr(quantidade) +
                     " notas para serem enviadas em contigencia ou com erro !" +
                     "Data da mais antiga: " + rtl::FormatDateTime("dd/mm/yyyy", maisAntiga),
                 "NOTA CONTINGENCIA", 0, "");
  } catch (const rtl::Exception& e) {
    ui::Ui().Notify("FALHA NA conexão COM SERVIDOR.", e.Message, ui::nkError, kBalaoMsContingencia);
  }
  common::ExecutaSQL(
      "update parametros_nota set aviso_contingencia = current_date where empresa = " +
          rtl::IntToStr(empresa), "E");
}

// Makes the note current in the NF-e data module, as the send routines read it.
void TornaNotaAtual(int codigo) {
  common::TCADNFE& cadnfe = common::CADNFE();
  cadnfe._cod_nota = rtl::IntToStr(codigo);
  cadnfe.nota.Close();
  cadnfe.nota.Open();
  const int empresa = cadnfe.nota.FieldByName("empresa").AsInteger();
  for (db::TQuery* q : {&cadnfe.qparametros, &cadnfe.qparametros_nota}) {
    q->Close();
    q->ParamByName("empresa").SetAsInteger(empresa);
    q->Open();
  }
}

void EnviaNotas(TForm_TelaQuorvantix& form, db::TQuery& notas, const TReenviaNota& reenvia) {
  common::TCad& cad = common::Cad();
  for (notas.First(); !notas.Eof(); notas.Next()) {
    cad._empresa = notas.FieldByName("empresa").AsInteger();
    cad._usuario = notas.FieldByName("usuario").AsInteger();
    ui::Ui().ProcessMessages();
    const std::string nota = notas.FieldByName("nota").AsString();
    try {
      const int codigo = notas.FieldByName("codigo").AsInteger();
      TornaNotaAtual(codigo);
      form.Log("Enviando nota em Contingência nº: " + nota + " Código:" + rtl::IntToStr(codigo));
      const TRetornoReenvio retorno = reenvia();
      if (!rtl::Trim(retorno.Mensagem).empty()) {
        const std::string mensagem = emission::ClassificaRetornoContingencia(retorno.Mensagem);
        // An authorisation is no warning: the balloon only informs, with the same texts.
        ui::Ui().Notify("NFCE: " + nota + " COM ERRO. VERIFIQUE!\rTentativa de envio: " +
                            notas.FieldByName("tentativas_envio").AsString(),
                        mensagem + "   ", retorno.Autorizada ? ui::nkInformation : ui::nkWarning,
                        kBalaoMsContingencia);
        form.Log("Retorno SEFAZ envio de nota: " + mensagem);
      }
    } catch (const rtl::Exception& e) {
      // A failure of this note (its row, the database): the next note is still tried. A
      // fault of the code passes to the duty's handler, which names its class.
      ui::Ui().Notify("ENVIO DE NOTAS COM PROBLEMAS!", e.Message, ui::nkWarning, kBalaoMsContingencia);
      form.Log("Erro ao enviar nota em Contingência: " + e.Message);
    }
  }
}

// The company's notes whose events went out without a recorded answer, each settled once.
void LiquidaEventosDaEmpresa(TForm_TelaQuorvantix& form, int empresa,
                             const TLiquidaEventos& liquida) {
  std::set<int> notas;
  for (const emission::TEventoPendente& p :
       emission::EventosPendentesEmpresa(emission::kEnvioNota, empresa))
    notas.insert(p.codigo);
  for (const int codigo : notas) {
    ui::Ui().ProcessMessages();
    try {
      TornaNotaAtual(codigo);
      form.Log("Consultando eventos pendentes da nota Código:" + rtl::IntToStr(codigo));
      const std::string retorno = liquida();
      if (!rtl::Trim(retorno).empty()) form.Log("Retorno SEFAZ eventos da nota: " + retorno);
    } catch (const rtl::Exception& e) {
      form.Log("Erro ao consultar eventos da nota: " + e.Message);
    }
  }
}

void Verifica(TForm_TelaQuorvantix& form, const TReenviaNota& reenvia,
              const TLiquidaEventos& liquida) {
  const int empresa = form.parametros.FieldByName("empresa").AsInteger();
  db::TConnection* erp = &common::Cad().erp;

  db::TQuery notas;
  db::TQuery esgotadas;
  esgotadas.SetConnection(erp);
  // With the company's notice date, so that neither a notice already cleared nor one of
  // today costs another statement.
  esgotadas.SetSQL(std::string("select count(*) as quantidade,\n"
                               "min(coalesce(nota.dataemissao, nota.data)) as mais_antiga,\n"
                               "(select count(*) from parametros_nota p where p.empresa = :empresa\n"
                               "  and p.aviso_contingencia is not null) as com_aviso,\n"
                               "not exists (select 1 from parametros_nota p where p.empresa = :empresa\n"
                               "  and p.aviso_contingencia >= CURRENT_DATE) as avisar\n"
                               "from nota\nwhere ") +
                   emission::CondicaoReenvioNFCe() + "\nand nota.tentativas_envio >= :tentativas");
  try {
    esgotadas.ParamByName("tentativas").SetAsInteger(emission::kTentativasReenvio);
    esgotadas.Close();
    esgotadas.ParamByName("empresa").SetAsInteger(empresa);
    esgotadas.Open();
    emission::AbreNotasContingencia(notas, empresa);
  } catch (const rtl::Exception& e) {
    form.Log(e.Message);
    throw rtl::EAbort();
  }

  form.Log("Verificando contingencia..........");

  const int quantidade = esgotadas.FieldByName("quantidade").AsInteger();
  if (quantidade == 0) {
    if (esgotadas.FieldByName("com_aviso").AsInteger() > 0)
      common::ExecutaSQL(
          "update parametros_nota set aviso_contingencia = null where empresa = " +
              rtl::IntToStr(empresa), "E");
  } else {
    AvisoSuporte(form, empresa, quantidade, esgotadas.FieldByName("mais_antiga").AsDateTime(),
                 esgotadas.FieldByName("avisar").AsInteger() != 0);
  }
  esgotadas.Close();

  if (notas.IsEmpty()) {
    form.Log("Sem notas em contingencia para envio..........");
  } else {
    // An expired certificate is refused by the resend itself, note by note and before any
    // exchange, so each note still gets its lines and balloon.
    EnviaNotas(form, notas, reenvia);
  }
  notas.Close();
  if (liquida) LiquidaEventosDaEmpresa(form, empresa, liquida);
}

}  // namespace

void EnviaNotasContingencia(TForm_TelaQuorvantix& form, const TReenviaNota& reenvia,
                            const TLiquidaEventos& liquida) {
  try {
    Verifica(form, reenvia, liquida);
  } catch (...) {
    try {
      form.GravaBatimentoDever();
    } catch (const rtl::Exception&) {
      // The duty's own failure is the one reported.
    }
    throw;
  }
  form.GravaBatimentoDever();
}

}  // namespace monitor
