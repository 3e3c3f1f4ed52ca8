// The console's actions that ask the tax authority about a note or show and repair the XML
// it keeps: the service status, the queries by XML and by key, the protocol added to the
// stored XML, the stored XML shown, the analysis XML, the XML of an unsent note, and the
// voiding of numbers.
//
// A query writes what the authority holds: the letter of its table with key, number, dates,
// status code, reason, protocol and XML. A code outside the table records its reason only,
// and a document issued before (in contingency, or sent without an answer) keeps its marks.
// An authorisation is recorded with the XML the row keeps only when the protocol matched
// that XML (key and digest); the XML of a rebuild is never stored as an authorised one.
#include <exception>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/dialogos.h"
#include "common/sql.h"
#include "emission/console/console_internal.h"
#include "emission/console/enviar_nota_eletronica.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nfce_internal.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/nfe_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace emission {

using console::kCR;
using nfce::TLinhaNota;

namespace {

void GravaConsultasNfe(const std::string& sql, const common::TParametrosSQL& parametros) {
  common::ExecutaSQL(sql, "E", parametros);
}

bool UtilizaSat() {
  const db::TQuery& pn = common::CADNFE().qparametros_nota;
  return pn.Active() && !pn.IsEmpty() && rtl::Trim(pn.FieldByName("utiliza_sat").AsString()) == "S";
}

// Codes the query's table names a letter for.
bool CodigoDaTabela(int cStat, bool porXML) {
  switch (cStat) {
    case 110: case 205: case 301: case 302: case 303: case 100: case 101: case 135:
    case 151: case 218: case 102: return true;
    case 539: return porXML;
    default: return false;
  }
}

bool EmitidaSemResposta(const TLinhaNota& l) {
  return l.EmContingencia() ||
         ((!l.xml.empty() || !l.chave.empty()) && !l.Encerrada() &&
          (l.envioPendente || l.status == "R" || l.status == "P" || l.status == "X"));
}

}  // namespace

std::string console::CarregaArquivoDaNota(nfe::TNotasFiscais& notas, const std::string& arquivo,
                                          const TLinhaNota& linha) {
  notas.Clear();
  if (!arquivo.empty()) notas.LoadFromFile(arquivo);
  if (notas.Count() == 0) return "Não foi selecionado nenhuma nota fiscal!";
  const nfe::NotaFiscal& nota = notas.Items(0);
  if (notas.Count() != 1 || nota.NFe().Ide.cNF != linha.codigo ||
      (!linha.chave.empty() && nota.NumID() != linha.chave))
    return "Problemas com a busca dos dados da nota!";
  return "";
}

// The row written from the query's answer (see the head of this file).
void TAcoesConsole::GravaConsulta(TForm_EnviarNotaEletronica& f, const TLinhaNota& linha,
                                  const std::string& letra, bool porXML, bool confiavel) {
  nfe::TRUViNFe& nfe = f.nfe();
  const nfe::TNFeConsulta& c = nfe.WebServices().Consulta();
  const int cStat = c.cStat();
  const nfe::NotaFiscal* nota =
      nfe.NotasFiscais().Count() > 0 ? &nfe.NotasFiscais().Items(0) : nullptr;
  if (!CodigoDaTabela(cStat, porXML)) {
    if (EmitidaSemResposta(linha))
      GravaConsultasNfe("update nota set nfe_motivo = :motivo where codigo = :codigo",
              {{"motivo", c.XMotivo()}, {"codigo", linha.codigo}});
    else
      GravaConsultasNfe("update nota set nfe_codstatus = :cstat, nfe_motivo = :motivo, sincronizado = 'N'\n"
              "where codigo = :codigo",
              {{"cstat", cStat}, {"motivo", c.XMotivo()}, {"codigo", linha.codigo}});
    return;
  }
  const bool anexado = nota != nullptr && (nota->Confirmada() || nota->Cancelada());
  if (letra == "F" && !anexado && confiavel) {
    f.PageControl2 = TForm_EnviarNotaEletronica::prRespostas;
    if (f.OnPaginas) f.OnPaginas();
    throw rtl::Exception("A SEFAZ autorizou a chave " + c.NFeChave() + " (protocolo " +
                         c.Protocolo() + ") com outro conteúdo: o resumo " + c.protNFe().digVal +
                         " não confere com o do XML da nota. A nota não foi gravada como "
                         "autorizada.");
  }
  // The XML of a rebuild is not the document the authority holds: the row keeps its own.
  const bool gravaXML = nota != nullptr && (confiavel || anexado);
  GravaConsultasNfe(
      "update nota set chave_nfe = :chave, sincronizado = 'N', status = :status,\n"
      "  nota = coalesce(:numero, nota), dataemissao = coalesce(:dataemissao, dataemissao),\n"
      "  nfe_datarecibo = :datarecibo, nfe_codstatus = :cstat, nfe_motivo = :motivo,\n"
      "  nfe_protocolo = :protocolo, nfe_xml = if(:gravaxml = 1, :xml, nfe_xml),\n"
      "  envio_pendente = 'N'\n"
      "where codigo = :codigo",
      {{"chave", c.NFeChave()},
       {"status", letra},
       {"numero", nota ? common::TValorSQL(std::to_string(nota->NFe().Ide.nNF)) : common::TValorSQL()},
       {"dataemissao",
        nota ? common::TValorSQL::Data(nota->NFe().Ide.dEmi) : common::TValorSQL()},
       {"datarecibo", common::TValorSQL::DataHora(c.DhRecbto())},
       {"cstat", std::to_string(cStat)},
       {"motivo", c.XMotivo()},
       {"protocolo", c.Protocolo()},
       {"gravaxml", gravaXML ? 1 : 0},
       {"xml", nota ? nota->XMLOriginal() : std::string()},
       {"codigo", linha.codigo}});
  f.SincronizarBaseOrigem(linha.codigo);
  if (letra == "C" && porXML)
    for (const char* coluna : {"cod_nota_remessa", "cod_nota_retorno", "cod_nota_devolucao"})
      GravaConsultasNfe(std::string("update transformacao set ") + coluna + " = 0 where " + coluna +
                  " = :codigo",
              {{"codigo", linha.codigo}});
}

int TAcoesConsole::ConsultaChave(TForm_EnviarNotaEletronica& f, const std::string& chave,
                                 bool& respondeu, bool confiavel) {
  respondeu = false;
  nfe::TNFeConsulta& consulta = f.nfe().WebServices().Consulta();
  const TLinhaNota linha = nfce::LeNotaAtual();
  try {
    consulta.SetNFeChave(chave);
    consulta.Executar();
    respondeu = true;
    const int cStat = consulta.cStat();
    const std::string letra = console::LetraConsulta(cStat, false, linha.status);
    if (letra != "NOTAANTIGA") GravaConsulta(f, linha, letra, false, confiavel);
    f.MemoResp.Clear();
    f.MemoResp.Add(consulta.RetWS());
    f.MemoDados.Clear();
    f.MemoDados.Add(consulta.RetWS());
    f.MostrarXMLResposta(f.MemoResp, f.WBResposta);
    f.lerronota.SetCaption(consulta.Msg());
    f.Label13EmVermelho = false;
    f.Label13.SetCaption("Retorno consulta por CHAVE:");
    f.consultaok = true;
    return cStat;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    f.Falha(std::string("Erro na consulta por CHAVE da nota fiscal. Erro: ") + e.what(),
            "Erro na consulta por CHAVE da nota fiscal");
    f.consultaok = false;
    if (!respondeu) respondeu = consulta.cStat() != 0 && consulta.NFeChave() == chave;
    return respondeu ? consulta.cStat() : 0;
  }
}

void TForm_EnviarNotaEletronica::AcaoNFCe(const std::string& acao) {
  common::CADNFE()._cod_nota = codigo.Text();
  TForm_EnviarDFe dialogo(complementos_->ComplementosDFe());
  dialogo.PastaPrograma = PastaPrograma;
  dialogo.acao = acao;
  dialogo.ModeloNota = "NFCE";
  dialogo.pedecpf = acao == "enviar";
  dialogo.enviardireto = acao == "enviar" && enviardireto;
  if (acao == "gerarXML") {
    dialogo.Timer1Timer();
    return;
  }
  dialogo.ShowModal();
}

bool TForm_EnviarNotaEletronica::ConsultaPorChave() {
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  if (modelo_nota == 4 && UtilizaSat()) {
    AcaoNFCe("consultar");
    return false;
  }
  if (rtl::Trim(chave.Text()).empty()) {
    common::MensagemInformacao("Por favor digite a chave para poder realizar a consuta!");
    return false;
  }
  MostraPainel("Enviando consulta por CHAVE");
  const TLinhaNota linha = nfce::LeNotaAtual();
  bool confiavel = false;
  try {
    nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
    if (!linha.xml.empty()) {
      // The note queried is the XML the row keeps; one that does not load is never replaced
      // by a rebuild.
      std::string motivo;
      if (!nfce::CarregaUmaNota(*nfe_, linha.xml, motivo))
        throw rtl::Exception(nfce::TextoXMLInvalido(linha, motivo));
      confiavel = true;
    } else {
      if (!GeraNFeExistente(*nfe_, console::Opcoes(*this)))
        throw rtl::Exception("Não foi possível carregar os dados da nota.");
      notas.GerarNFe();
    }
    nfe::NotaFiscal& nota = notas.Items(0);
    const std::string pasta = nfe_->Configuracoes().Arquivos().PathSalvar();
    const std::string arquivo = nota.NFe().infNFe.ID + "-NFe.xml";
    nota.GravarXML(arquivo, pasta);
    console::CarregaMemo(MemoResp, pasta + arquivo);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    Falha(std::string("Erro na consulta por CHAVE da nota fiscal. Erro: ") + e.what(),
          "Erro na consulta por CHAVE da nota fiscal");
    consultaok = false;
    return false;
  }
  bool respondeu = false;
  TAcoesConsole::ConsultaChave(*this, rtl::Trim(chave.Text()), respondeu, confiavel);
  return respondeu;
}

void TForm_EnviarNotaEletronica::ConsultaPorXML() {
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  if (modelo_nota == 4 && UtilizaSat()) {
    AcaoNFCe("consultar");
    return;
  }
  MostraPainel("Enviando consulta por XML");
  const std::string erroStatus = "Erro na consulta por XML da nota fiscal";
  const TLinhaNota linha = nfce::LeNotaAtual();
  nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
  try {
    if (!linha.xml.empty()) {
      std::string motivo;
      if (!nfce::CarregaUmaNota(*nfe_, linha.xml, motivo))
        throw rtl::Exception(nfce::TextoXMLInvalido(linha, motivo));
    } else {
      const std::string recusa = console::CarregaArquivoDaNota(
          notas,
          complementos_->SelecionaArquivoXML("Selecione a NFE",
                                             nfe_->Configuracoes().Arquivos().PathSalvar()),
          linha);
      if (notas.Count() > 0) {
        MemoResp.Add(notas.Items(0).XMLOriginal());
        MostrarXMLResposta(MemoResp, WBResposta);
      }
      // A chosen file is written into this row only when it is this row's note.
      if (!recusa.empty()) {
        Falha(recusa, erroStatus);
        return;
      }
    }
    nfe_->Consultar("", false);
    const nfe::TNFeConsulta& c = nfe_->WebServices().Consulta();
    const std::string letra = console::LetraConsulta(c.cStat(), true, linha.status);
    TAcoesConsole::GravaConsulta(*this, linha, letra, true, true);
    MemoResp.Clear();
    MemoResp.Add(c.RetWS());
    MostrarXMLResposta(MemoResp, WBResposta);
    MemoDados.Clear();
    MemoDados.Add(notas.Items(0).XMLOriginal());
    lerronota.SetCaption(c.RetWS());
    Label13EmVermelho = false;
    Label13.SetCaption("Retorno consulta por XML:");
    consultaok = true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    Falha(std::string("Erro na consulta por XML da nota fiscal. Erro: ") + e.what(), erroStatus);
    consultaok = false;
  }
}

void TForm_EnviarNotaEletronica::AdicionaProtocolo() {
  const TLinhaNota linha = nfce::LeNotaAtual();
  nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
  if (!linha.xml.empty()) {
    std::string motivo;
    if (!nfce::CarregaUmaNota(*nfe_, linha.xml, motivo))
      throw rtl::Exception(nfce::TextoXMLInvalido(linha, motivo));
  } else {
    const std::string recusa = console::CarregaArquivoDaNota(
        notas,
        complementos_->SelecionaArquivoXML("Selecione a NFE",
                                           nfe_->Configuracoes().Arquivos().PathSalvar()),
        linha);
    if (!recusa.empty()) {
      common::MensagemInformacao(recusa);
      return;
    }
  }
  nfe_->Consultar("", false);
  MemoResp.Clear();
  MemoResp.Add(nfe_->WebServices().Consulta().RetWS());
  MostrarXMLResposta(MemoResp, WBResposta);
  const nfe::NotaFiscal& nota = notas.Items(0);
  if (!nota.Confirmada() && !nota.Cancelada()) {
    common::MensagemInformacao(
        "A SEFAZ não devolveu um protocolo que confira com este XML: o XML da nota não foi "
        "alterado.");
    return;
  }
  const std::string caminho =
      nfe_->Configuracoes().Arquivos().PathSalvar() + linha.chave + "-nfe.xml";
  rtl::TStringList texto;
  texto.SetText(nota.XMLOriginal());
  texto.SaveToFile(caminho);
  GravaConsultasNfe("update nota set nfe_xml = :xml where codigo = :codigo",
          {{"xml", nota.XMLOriginal()}, {"codigo", linha.codigo}});
  common::MensagemInformacao("Arquivo gravado e salvo em banco de dados em: " + caminho);
  MemoDados.Add("Arquivo gravado em: " + caminho);
}

void TForm_EnviarNotaEletronica::MostraXMLGravado() {
  try {
    const TLinhaNota linha = nfce::LeNotaAtual();
    if (linha.xml.empty()) {
      common::MensagemInformacao("Nota não possui xml.");
      return;
    }
    console::PoeNoMemo(MemoResp, linha.xml);
    MostrarXMLResposta(MemoResp, WBResposta);
    MemoResp.Lines().SaveToFile(nfe_->Configuracoes().Arquivos().PathSalvar() + linha.chave +
                                "-NFe.xml");
  } catch (const rtl::Exception& e) {
    common::MensagemInformacao(std::string("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:") +
                               e.what());
  }
}

void TForm_EnviarNotaEletronica::GeraXMLAnalise() {
  common::TCADNFE& m = common::CADNFE();
  try {
    m.nota.Close();
    m.nota.Open();
    if (GeraNFeExistente(*nfe_, console::Opcoes(*this))) {
      nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
      try {
        notas.GerarNFe();
        notas.Assinar();
      } catch (const rtl::Exception&) {
        // The analysis shows the note even when it cannot be signed here.
      }
      console::PoeNoMemo(MemoResp, notas.Items(0).XMLOriginal());
      MostrarXMLResposta(MemoResp, WBResposta);
    }
    m.nota.Close();
    m.itens.Close();
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    common::MensagemInformacao(std::string("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:") +
                               e.what());
  }
}

void TForm_EnviarNotaEletronica::GeraXMLNaoEnviada() {
  common::TCADNFE& m = common::CADNFE();
  struct TFechaAguarde {
    ~TFechaAguarde() { common::FechaAguarde(); }
  } fecha;
  try {
    m.nota.Close();
    m.nota.Open();
    if (!m.nota.IsEmpty() && !m.nota.FieldByName("nfe_xml").AsString().empty()) {
      common::MensagemInformacao(
          "A nota já possui XML, para visualizar utilize o botão Mostrar XML gravada");
      return;
    }
    std::string xml;
    if (modelo_nota == 4) {
      common::MostraAguarde("Gerando XML...");
      m._cod_nota = codigo.Text();
      TForm_EnviarDFe dialogo(complementos_->ComplementosDFe());
      dialogo.PastaPrograma = PastaPrograma;
      dialogo.acao = "gerarXML";
      dialogo.pedecpf = false;
      dialogo.ModeloNota = "NFCE";
      dialogo.Timer1Timer();
      nfe::TNotasFiscais& notas = dialogo.nfe().NotasFiscais();
      if (notas.Count() > 0) {
        nfe::NotaFiscal& nota = notas.Items(0);
        const std::string pasta = dialogo.nfe().Configuracoes().Arquivos().PathSalvar();
        const std::string arquivo = nota.NFe().infNFe.ID + "-NFe.xml";
        nota.GravarXML(arquivo, pasta);
        console::CarregaMemo(MemoResp, pasta + arquivo);
        MostrarXMLResposta(MemoResp, WBResposta);
        xml = nota.XMLOriginal();
      }
    } else if (modelo_nota == 2) {
      common::MostraAguarde("Gerando XML...");
      if (!GeraNFe(*nfe_, console::Opcoes(*this))) return;
      nfe::TNotasFiscais& notas = nfe_->NotasFiscais();
      notas.GerarNFe();
      try {
        notas.Assinar();
      } catch (const rtl::Exception&) {
        // Without a certificate the note is saved and shown unsigned.
      }
      nfe::NotaFiscal& nota = notas.Items(0);
      const std::string pasta = nfe_->Configuracoes().Arquivos().PathSalvar();
      const std::string arquivo = nota.NFe().infNFe.ID + "-NFe.xml";
      nota.GravarXML(arquivo, pasta);
      console::CarregaMemo(MemoResp, pasta + arquivo);
      MostrarXMLResposta(MemoResp, WBResposta);
      xml = nota.XMLOriginal();
    }
    if (common::CaixaMensagem("Deseja importar o XML para a nota?",
                              "Importar o arquivo XML para nota", ui::mtConfirmation,
                              {ui::mbYes, ui::mbNo}) == ui::mrYes)
      GravaConsultasNfe("update nota set nfe_xml = :xml where codigo = :codigo",
              {{"xml", xml}, {"codigo", nfce::CodigoNotaAtual()}});
    m.nota.Close();
    m.itens.Close();
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    common::MensagemInformacao(std::string("Erro ao gerar o XML da Nota Fiscal Eletrônica. Erro:") +
                               e.what());
  }
}

void TForm_EnviarNotaEletronica::StatusServico() {
  if (modelo_nota == 4 && UtilizaSat()) {
    AcaoNFCe("statusservico");
    return;
  }
  nfe::TNFeStatusServico& s = nfe_->WebServices().StatusServico();
  s.Executar();
  common::MensagemInformacao(s.Msg());
  MemoResp.Clear();
  MemoResp.Add(s.RetWS());
  MostrarXMLResposta(MemoResp, WBResposta);
  PageControl2 = prXMLResposta;
  if (OnPaginas) OnPaginas();
  const rtl::TFormatSettings br = rtl::TFormatSettings::Brazil();
  MemoDados.Add("");
  MemoDados.Add("Status Serviço");
  MemoDados.Add("tpAmb: " + dfe::TipoAmbienteToStr(s.tpAmb()));
  MemoDados.Add("verAplic: " + s.verAplic());
  MemoDados.Add("cStat: " + std::to_string(s.cStat()));
  MemoDados.Add("xMotivo: " + s.xMotivo());
  MemoDados.Add("cUF: " + std::to_string(s.cUF()));
  MemoDados.Add("dhRecbto: " + rtl::DateTimeToStr(s.dhRecbto(), br));
  MemoDados.Add("tMed: " + std::to_string(s.TMed()));
  MemoDados.Add("dhRetorno: " + rtl::DateTimeToStr(s.dhRetorno(), br));
  MemoDados.Add("xObs: " + s.xObs());
}

void TForm_EnviarNotaEletronica::Inutiliza() {
  std::string texto = justificativa;
  if (rtl::Trim(texto).empty() &&
      !ui::Ui().InputQuery("WebServices Inutilização ", "Justificativa", texto)) {
    Panel3Habilitado = true;
    return;
  }
  common::TCADNFE& m = common::CADNFE();
  m.nota.Close();
  m.nota.Open();
  const int modelo = modelo_nota == 2 ? 55 : 65;
  const TLinhaNota linha = nfce::LeNotaAtual();
  const nfe::TNFeInutilizacao& inut = nfe_->WebServices().Inutilizacao();
  const auto falha = [this](const std::string& erro) {
    MemoResp.Clear();
    MemoResp.Add(std::string("Erro na INUTILIZAÇÃO DA NOTA. Mensagem: ") + kCR + kCR + erro);
    MostrarXMLResposta(MemoResp, WBResposta);
    Panel3Habilitado = true;
  };
  // A note already issued (in contingency, or sent with its fate unknown) keeps its number:
  // the authority would void a number it never saw, and the XML issued would be lost.
  if (EmitidaSemResposta(linha)) {
    falha("A nota já foi emitida e aguarda a transmissão: envie ou consulte a nota em vez de "
          "inutilizar o número.");
    return;
  }
  bool aceito = false;
  nfe_->WebServices().Inutilizacao().Clear();
  try {
    int inicial = rtl::StrToIntDef(linha.numero, 0), final = inicial;
    if (!numero_inicial.empty() && !numero_final.empty()) {
      inicial = rtl::StrToInt(rtl::Trim(numero_inicial));
      final = rtl::StrToInt(rtl::Trim(numero_final));
    }
    nfe_->WebServices().Inutiliza(m.qparametros.FieldByName("cnpj").AsString(), texto,
                                  rtl::YearOf(rtl::Date()), modelo,
                                  rtl::StrToIntDef(linha.serie, 0), inicial, final);
    aceito = inut.cStat() == 102;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const rtl::Exception& e) {
    // 256: a number of the range is voided already; 563: the same voiding was asked before.
    if (inut.cStat() != 256 && inut.cStat() != 563) {
      falha(e.what());
      return;
    }
    aceito = true;
  }
  MemoResp.Clear();
  MemoResp.Add(inut.RetWS());
  MostrarXMLResposta(MemoResp, WBResposta);
  if (!aceito) {
    Panel3Habilitado = true;
    return;
  }
  GravaConsultasNfe(
      "update nota set status = 'I', tipoenvio = 6, sincronizado = 'N', nfe_codstatus = :cstat,\n"
      "  nfe_protocolo = :protocolo, nfe_motivo = :motivo, nfe_xml = :xml\n"
      "where codigo = :codigo",
      {{"cstat", inut.cStat()},
       {"protocolo", inut.Protocolo()},
       {"motivo", inut.xMotivo()},
       {"xml", inut.RetWS()},
       {"codigo", linha.codigo}});
  Panel3Habilitado = true;
  if (inutilizardireto) Close();
}

}  // namespace emission
