#include "emission/importador_notas.h"

#include <exception>
#include <vector>

#include "common/atividade.h"
#include "common/consultas.h"
#include "common/dados.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "common/texto.h"
#include "emission/notas_recebidas.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "fiscal/nfe/ws/ret_dist_dfe_int.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

namespace {

using common::ExecutaSQL;
using common::TValorSQL;

constexpr const char* kPergunta = "ATENÇÃO!";

constexpr const char* kErroConsulta =
    "Ocorreu um erro na consulta. Tente novamente mais algumas vezes, caso o erro persistir, "
    "tente novamente mais tarde, ou utilize a importação via arquivo XML.\r\rDevido a "
    "instabilidade dos servidores da Receita Federal, ocorre que as vezes não há comunicação "
    "com os servidores do governo, fazendo com que não seja possível realizar o download de "
    "suas Notas Fiscais. Por isso recomendamos este procedimento especificado acima.\r\rPara "
    "maiores detalhes, leia abaixo o manaul de uso:\r\r1 - Clique no primeiro botão chamado "
    "\"Pesquisar notas emitidas de fornecedores\", caso a operação parar ou der erro, dê \"OK\" "
    "nas mensagens e continue, e se for preciso clique novamente no botão em questão para que "
    "ele possa continuar realizando o download do resumo de suas Notas Fiscais.\r\r2 - Após "
    "baixar todas as suas Notas Fiscais, realize o mesmo procedimento clicando no botão ao lado "
    "com o nome de \"Atualizar Registros\".\r\r3 - Após realizar esta operação, selecione a "
    "Situação com o nome de \"Todos\", e selecioneuma data que deseja filtrar (caso não apareça "
    "registros para sua consulta, para confirmar que a operação foi realizada, selecione uma "
    "data de 5 meses antes da data do dia atual). Depois clique no botão chamado "
    "\"Consultar\".\r\rSe tudo ocorrer bem, aparecerá os registros de suas Notas Fiscais com a "
    "Situação de \"Download completo\", podendo-as importar, bastando realizar o duplo clique na "
    "nota que preferir.\r\rDetalhes interno do erro: ";

// The layout requires a justification of 15 to 255 characters for this event; the screen asks
// for none.
constexpr const char* kJustificativaNaoRealizada =
    "Operacao nao realizada, conforme manifestacao do destinatario.";

bool Registrado(int cStat) { return cStat == 135 || cStat == 136; }

void MarcaLinha(int codigo, const std::string& status, bool comData) {
  ExecutaSQL(std::string("update nota_importada set status = :status") +
                 (comData ? ", data_manifesto = curdate()" : "") + " where codigo = :codigo",
             "E", {{"status", status}, {"codigo", codigo}});
}

std::string Campo(const db::TQuery& q, const char* nome) { return q.FieldByName(nome).AsString(); }

}  // namespace

TForm_importadornotas::TForm_importadornotas() : nfe_(std::make_unique<nfe::TRUViNFe>()) {
  Notas.SetConnection(&common::Cad().erp);
  ArquivoIni = rtl::ProgramPath() + "ERP.INI";
}

TForm_importadornotas::~TForm_importadornotas() = default;

int TForm_importadornotas::Atual() const {
  return Notas.Active() && !Notas.IsEmpty() ? Notas.FieldByName("codigo").AsInteger() : 0;
}

unsigned TForm_importadornotas::CorLinha(const std::string& status, bool importado) {
  if (importado) return 0x808080;
  if (status == "O") return 0x0000FF;
  if (status == "S") return 0x008000;
  if (status == "C") return 0xFF0000;
  return 0x000000;
}

std::string TForm_importadornotas::Situacao_(const std::string& status, bool importado,
                                             bool confirmada) {
  if (status == "N") return "Aguardando download";
  if (status == "M") return "Manifesto enviado";
  if (status == "S") return importado ? "Importado" : confirmada ? "Nota confirmada" : "Disponível";
  if (status == "C") return "Nota cancelada";
  if (status == "R") return "Rejeitada";
  if (status == "E") return "Esquecida";
  if (status == "Z") return "Operação não realizada";
  if (status == "O") return "Confirmar Operação";
  return "";
}

void TForm_importadornotas::FormShow() {
  Situacao = sDisponiveis;
  DataFinal = rtl::Date();
  DataInicial = rtl::IncDay(DataFinal, -30);  // 720 hours
  AtualizaRegistrosGrid();
  if (!_monitor_nota && ConfiguraNFeImportador) ConfiguraNFeImportador(*nfe_);
}

void TForm_importadornotas::FormClose() {
  rtl::TMemIniFile ini(ArquivoIni);
  ini.WriteString("DATAS", "DATA_INICIO_IMPORTANOTA", rtl::FormatDateTime("dd/mm/yyyy", DataInicial));
  ini.WriteString("DATAS", "DATA_FIM_IMPORTANOTA", rtl::FormatDateTime("dd/mm/yyyy", DataFinal));
  ini.UpdateFile();
}

void TForm_importadornotas::AtualizaRegistrosGrid() {
  std::string sql =
      "select ni.*, n.codigo as cod_nota, case ni.status when 'N' then 'Aguardando download'"
      " when 'M' then 'Manifesto enviado' when 'S' then if(n.codigo is not null, 'Importado',"
      " if(coalesce(ni.confirmacao, '') <> '', 'Nota confirmada', 'Disponível')) when 'C' then"
      " 'Nota cancelada' when 'R' then 'Rejeitada' when 'E' then 'Esquecida' when 'Z' then"
      " 'Operação não realizada' when 'O' then 'Confirmar Operação' else '' end as situacao,"
      " t.descricao as desctag from nota_importada ni"
      " left join nota n on n.codigo = (select min(x.codigo) from nota x where x.nota_importada ="
      " ni.codigo) left join tag_contador t on t.codigo = n.tag_contador"
      " where ni.data_emissao between :de and :ate";
  if (!_monitor_nota) sql += " and ni.empresa = :empresa";
  switch (Situacao) {
    case sTodos: break;
    case sPendente: sql += " and ni.status in ('N', 'M')"; break;
    case sDisponiveis: sql += " and ni.status = 'S' and n.codigo is null"; break;
    case sImportados: sql += " and n.codigo is not null"; break;
    case sEsquecida: sql += " and ni.status = 'E'"; break;
    case sRejeitada: sql += " and ni.status = 'R'"; break;
    case sConfirmarOperacao: sql += " and ni.status = 'O'"; break;
    case sCancelado: sql += " and ni.status in ('C', 'R')"; break;
  }
  sql += " order by ni.nsu desc, ni.codigo desc";
  Notas.Close();
  Notas.SetSQL(sql);
  Notas.ParamByName("de").SetAsDate(DataInicial);
  Notas.ParamByName("ate").SetAsDate(DataFinal);
  if (!_monitor_nota) Notas.ParamByName("empresa").SetAsInteger(common::Cad()._empresa);
  Notas.Open();
}

void TForm_importadornotas::PreparaEmpresa(int empresa) {
  common::TCad& cad = common::Cad();
  cad._empresa = empresa;
  cad.parametros.Close();
  cad.parametros.Open();
  cad.parametros_nota.Close();
  cad.parametros_nota.Open();
  if (ConfiguraNFeImportador) ConfiguraNFeImportador(*nfe_);
}

void TForm_importadornotas::ProcessaNotas(int metodo, int64_t nsuEntrada,
                                          const std::string& chaveEntrada) {
  common::TCad& cad = common::Cad();
  if (!cad.parametros.Active()) cad.parametros.Open();
  const std::string cnpj = common::SoNumeros(cad.parametros.FieldByName("cnpj").AsString());
  if (cnpj.empty()) {
    common::MensagemInformacao("Especifique o CNPJ da Empresa nos parametros do sistema");
    return;
  }
  const int cUF = common::CodigoIBGEUF(cad.parametros.FieldByName("uf").AsString());
  if (cUF == 0) {
    common::MensagemInformacao("Especifique o estado nos parametros do sistema");
    return;
  }
  std::string nsu;
  if (metodo == 1) {
    nsu = ExecutaSQL("select coalesce(max(nsu), 0) from nota_importada where empresa = :empresa",
                     "C", {{"empresa", cad._empresa}});
    common::MostraAguarde("");
  } else {
    nsu = rtl::IntToStr(nsuEntrada);
  }
  try {
    for (;;) {
      if (metodo == 2)
        nfe_->DistribuicaoDFePorChaveNFe(cUF, cnpj, common::SoNumeros(chaveEntrada));
      else
        nfe_->DistribuicaoDFePorUltNSU(cUF, cnpj, nsu);
      const nfe::TRetDistDFeInt& ret = nfe_->WebServices().DistribuicaoDFe().retDistDFeInt();
      const std::string anterior = nsu;
      if (metodo == 1) {
        const std::string proximo = RemoveZerosEsquerda(rtl::IntToStrZero(ret.ultNSU, 15));
        nsu = proximo.empty() ? "0" : proximo;
      }
      if (ret.cStat == 137) {
        common::MensagemInformacao(
            " Nenhum Documento Localizado para o Destinatário Utilizar o número que esta no campo: "
            "Último NSU Para uma nova pesquisa (" + nsu + ").");
        break;
      }
      if (ret.cStat != 138) break;
      if (metodo == 1) lblStatus1 = "NSU atual: " + nsu;
      const nfe::TdocZipCollectionItem* primeiro = nullptr;
      for (int i = 0; i < ret.docZip.Count(); ++i) {
        const nfe::TdocZipCollectionItem& d = ret.docZip.Items(i);
        const std::string chave = common::SoNumeros(d.resDFe.chDFe);
        if (chave.empty()) continue;
        if (!primeiro) primeiro = &d;
        if (metodo == 2) break;
        ui::Ui().ProcessMessages();
        // Every new document is recorded, one or more.
        if (!ExecutaSQL("select codigo from nota_importada where empresa = :empresa and chave ="
                        " :chave limit 1",
                        "C", {{"empresa", cad._empresa}, {"chave", chave}})
                 .empty())
          continue;
        InsereDocumentoRecebido(cad._empresa, d, false);
      }
      if (metodo == 2) {
        if (primeiro) {
          try {
            nfe_->NotasFiscais().Clear();
            nfe_->NotasFiscais().LoadFromString(primeiro->XML, false);
            ExecutaSQL("update nota_importada set status = 'S', xml = :xml where chave = :chave",
                       "E", {{"xml", primeiro->XML}, {"chave", common::SoNumeros(chaveEntrada)}});
          } catch (const rtl::Exception&) {
            // A document that does not load as a note is not stored; the row stays.
          }
        }
        break;
      }
      // An answer that does not move the NSU forward would ask the same page for ever.
      if (nsu == anterior) break;
      ui::Ui().ProcessMessages();
    }
  } catch (const rtl::Exception& e) {
    const std::string m = rtl::UpperCase(e.Message);
    if (m.find("ARQUIVO INDISPONIVEL PARA DOWNLOAD") == std::string::npos &&
        m.find("CANCELAD") == std::string::npos) {
      common::FechaAguarde();
      common::MensagemInformacao(kErroConsulta + e.Message);
    }
  }
  common::FechaAguarde();
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::SolicitaDownload() {
  const int atual = Atual();
  if (atual == 0) return;
  common::MostraAguarde("Solicitando download..");
  db::TQuery q(&common::Cad().erp);
  q.SetSQL("select nsu, chave from nota_importada where codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(atual);
  q.Open();
  const int64_t nsu = q.FieldByName("nsu").AsLargeInt();
  const std::string chave = q.FieldByName("chave").AsString();
  if (nsu != 0 && !chave.empty()) ProcessaNotas(2, nsu, chave);
  common::FechaAguarde();
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::ConfirmaOperacao() {
  const int atual = Atual();
  if (atual == 0) return;
  const std::string codigo = rtl::IntToStr(atual);
  try {
    PreparaEmpresa(Notas.FieldByName("empresa").AsInteger());
    const TRespostaManifestacao r =
        EnviaManifestacao(*nfe_, Campo(Notas, "chave"),
                          common::Cad().parametros.FieldByName("cnpj").AsString(),
                          dfe::teManifDestConfirmacao);
    if (r.cStat != 573)
      ExecutaSQL("update nota_importada set confirmacao = :texto where codigo = :codigo", "E",
                 {{"texto", r.Texto}, {"codigo", atual}});
    common::RegistraLog("Form_importadornotas", "G",
                        "Manifesto de confirmação efetivada: '" + r.Texto + "' nota: " + codigo);
  } catch (const rtl::Exception& e) {
    common::RegistraLog("Form_importadornotas", "G",
                        "Erro ao manifestar confirmação:" + e.Message + " nota: " + codigo);
  }
  common::FechaAguarde();
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Vincularnotajimportada1Click() {
  if (Atual() == 0) return;
  common::MostraAguarde("");
  for (Notas.First(); !Notas.Eof(); Notas.Next()) {
    const std::string chave = Campo(Notas, "chave");
    // A row without key (a sentinel) links to nothing.
    if (chave.empty()) continue;
    ExecutaSQL("update nota set nota_importada = :codigo where chave_nfe = :chave", "E",
               {{"codigo", Notas.FieldByName("codigo").AsInteger()}, {"chave", chave}});
  }
  common::FechaAguarde();
  common::MensagemInformacao("Notas vinculadas com sucesso!");
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::EsquecerDocumento1Click() {
  const int atual = Atual();
  if (atual == 0) return;
  const std::string status = Campo(Notas, "status");
  const bool importado = !Notas.FieldByName("cod_nota").IsNull();
  if (status == "E") return common::MensagemInformacao("Esta nota já está esquecida.");
  if (status == "N") return common::MensagemInformacao("Esta nota ainda está aguardando download.");
  if (status == "S" && importado) return common::MensagemInformacao("Esta nota já está importada.");
  MarcaLinha(atual, "E", false);
  common::MensagemInformacao("Nota esquecida com sucesso");
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Esquecertodosdocumentoslistados1Click() {
  if (Atual() == 0) return;
  common::MostraAguarde("");
  for (Notas.First(); !Notas.Eof(); Notas.Next()) {
    const std::string status = Campo(Notas, "status");
    if (status == "N" || (status == "S" && !Notas.FieldByName("cod_nota").IsNull())) continue;
    MarcaLinha(Notas.FieldByName("codigo").AsInteger(), "E", false);
  }
  common::FechaAguarde();
  common::MensagemInformacao("Notas esquecidas com sucesso");
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Voltarparadisponvel1Click() {
  const int atual = Atual();
  if (atual == 0) return;
  if (Campo(Notas, "status") != "E") return common::MensagemInformacao("Esta nota não está esquecida.");
  MarcaLinha(atual, "S", false);
  common::MensagemInformacao("Nota retornada com sucesso");
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Voltartodosdocumentoslistados1Click() {
  if (Atual() == 0) return;
  common::MostraAguarde("");
  for (; !Notas.Eof(); Notas.Next())
    if (Campo(Notas, "status") == "E") MarcaLinha(Notas.FieldByName("codigo").AsInteger(), "S", false);
  common::FechaAguarde();
  common::MensagemInformacao("Nota retornada com sucesso");
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Donwload1Click() {
  if (Atual() == 0) return;
  if (!common::Pergunta("Deseja realmente Manifestar Ciência da Nota?", kPergunta)) return;
  common::MostraAguarde("Manifestando - Ciência da Nota");
  struct TLinha {
    int codigo, empresa;
    std::string status, chave;
  };
  std::vector<TLinha> linhas;
  for (Notas.First(); !Notas.Eof(); Notas.Next())
    linhas.push_back({Notas.FieldByName("codigo").AsInteger(), Notas.FieldByName("empresa").AsInteger(),
                      Campo(Notas, "status"), Campo(Notas, "chave")});
  for (const TLinha& l : linhas) {
    ui::Ui().ProcessMessages();
    if (l.status == "N" || l.status == "M") {
      try {
        PreparaEmpresa(l.empresa);
        const TRespostaManifestacao r =
            EnviaManifestacao(*nfe_, l.chave, common::Cad().parametros.FieldByName("cnpj").AsString(),
                              dfe::teManifDestCiencia);
        if (Registrado(r.cStat) || r.cStat == 573 || r.cStat == 596)
          MarcaLinha(l.codigo, "M", true);
        else if (r.cStat == 650)
          MarcaLinha(l.codigo, "R", true);
      } catch (const rtl::Exception&) {
        // One row's failure leaves it as it was; the next row follows.
      }
    }
    if (Pausa) Pausa(2000);
  }
  common::FechaAguarde();
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::ManifestarConfirmaodaNota1Click() {
  const int atual = Atual();
  if (atual == 0) return;
  if (!common::Pergunta("Deseja realmente Manifestar Confirmação da Nota?", kPergunta)) return;
  common::MostraAguarde("Manifestando - Confirmação da Nota");
  if (Campo(Notas, "status") == "O") {
    const int64_t nsu = Notas.FieldByName("nsu").AsLargeInt();
    const std::string chave = Campo(Notas, "chave");
    try {
      PreparaEmpresa(Notas.FieldByName("empresa").AsInteger());
      const TRespostaManifestacao r =
          EnviaManifestacao(*nfe_, chave, common::Cad().parametros.FieldByName("cnpj").AsString(),
                            dfe::teManifDestConfirmacao);
      if (Registrado(r.cStat)) {
        MarcaLinha(atual, "M", true);
        ProcessaNotas(2, nsu, chave);
        // The download of the confirmed row, found again after the refresh.
        if (Notas.Locate("codigo", {rtl::IntToStr(atual)})) SolicitaDownload();
      }
    } catch (const rtl::Exception& e) {
      common::MensagemFalha("Falha na Confirmação da Nota: " + e.Message);
    }
  }
  common::FechaAguarde();
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Manifestarnota1Click() {
  const int atual = Atual();
  if (atual == 0) return;
  if (!common::Pergunta("Deseja realmente Manifestar Desconhecimento da Nota?", kPergunta)) return;
  common::MostraAguarde("Manifestando - Desconhecimento da Nota");
  try {
    PreparaEmpresa(Notas.FieldByName("empresa").AsInteger());
    const TRespostaManifestacao r =
        EnviaManifestacao(*nfe_, Campo(Notas, "chave"),
                          common::Cad().parametros.FieldByName("cnpj").AsString(),
                          dfe::teManifDestDesconhecimento);
    common::FechaAguarde();
    if (r.cStat == 573) {
      common::MensagemInformacao("Manifesto não realizado");
    } else {
      if (Registrado(r.cStat)) MarcaLinha(atual, "R", true);
      common::MensagemInformacao(r.Texto);
    }
  } catch (...) {
    common::FechaAguarde();
    AtualizaRegistrosGrid();
    throw;
  }
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::ManifestarOperaonoRealizada1Click() {
  const int atual = Atual();
  if (atual == 0) return;
  if (!common::Pergunta("Deseja realmente Manifestar Operação não Realizada?", kPergunta)) return;
  common::MostraAguarde("Manifestando - Operação não Realizada");
  const std::string status = Campo(Notas, "status");
  if (status == "N" || status == "M") {
    try {
      PreparaEmpresa(Notas.FieldByName("empresa").AsInteger());
      const TRespostaManifestacao r =
          EnviaManifestacao(*nfe_, Campo(Notas, "chave"),
                            common::Cad().parametros.FieldByName("cnpj").AsString(),
                            dfe::teManifDestOperNaoRealizada, kJustificativaNaoRealizada);
      if (r.cStat != 573) {
        if (Registrado(r.cStat)) MarcaLinha(atual, "Z", true);
        common::FechaAguarde();
        common::MensagemInformacao(r.Texto);
      }
    } catch (const rtl::Exception&) {
      // The row stays as it was.
    }
  }
  common::FechaAguarde();
  AtualizaRegistrosGrid();
}

void TForm_importadornotas::Visualizarnota1Click() {
  if (Atual() == 0) return;
  if (!VisualizaDANFE) throw rtl::Exception("Visualização do DANFE não disponível.");
  VisualizaDANFE(*nfe_, Campo(Notas, "xml"));
}

void TForm_importadornotas::grNotasDblClick() {
  if (Atual() == 0) return;
  const std::string status = Campo(Notas, "status");
  if (status == "N") return common::MensagemInformacao("O registro ainda não possui xml importado. Verifique!");
  if (status == "F") return common::MensagemInformacao("O XML já foi importado.");
  if (status == "M") return common::MensagemInformacao("O XML está em manifesto.");
  if (status == "R") return common::MensagemInformacao("A nota foi rejeitada.");
  xml = Campo(Notas, "xml");
  codigo = Atual();
  if (Campo(Notas, "confirmacao").empty()) ConfirmaOperacao();
  Fechou = true;
}

}  // namespace emission
