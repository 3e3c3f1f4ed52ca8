// The NFC-e routines of the send dialog against the local tax authority
// (tests/peers/sefaz_peer.h) and the real database: the road from the row to the
// authorised XML, the reply lost after the authority accepted the note, refusals,
// transport failures, and the other actions. The authorised documents are judged by
// xmllint against the official schema.
#include "emission/envia_nfce.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "emission/acoes_nfce.h"
#include "emission/enviar_dfe.h"
#include "emission/tests/envio_nfce_teste.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/test_support.h"

namespace {

using emission::RespostaEnvioDFe;

std::string CampoEnviaNfce(const std::string& xml, const std::string& tag, size_t de = 0) {
  const size_t a = xml.find("<" + tag + ">", de);
  if (a == std::string::npos) return "";
  const size_t b = a + tag.size() + 2;
  return xml.substr(b, xml.find("</" + tag + ">", b) - b);
}

// A loopback socket that accepts connections into its backlog and never answers them.
class TPortaMuda {
public:
  TPortaMuda() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(fd_, 8) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      throw std::runtime_error("socket de teste indisponível");
    porta_ = ntohs(a.sin_port);
  }
  ~TPortaMuda() { ::close(fd_); }
  int Porta() const { return porta_; }

private:
  int fd_;
  int porta_ = 0;
};

class EnviaNFCeNet : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (qvtest::SchemasDir().empty()) GTEST_SKIP() << "schemas folder not found";
    peer_ = std::make_unique<qvtest::TSefazPeer>();
  }

  // The services INI of the local authority, or of the same addresses on another port.
  std::string Servicos(int porta = 0) const {
    std::string ini = peer_->ServicosIni();
    if (porta != 0)
      ini = rtl::StringReplace(ini, "127.0.0.1:" + std::to_string(peer_->Port()),
                               "127.0.0.1:" + std::to_string(porta), rtl::rfReplaceAll);
    return ini;
  }

  RespostaEnvioDFe Envia(int porta = 0) {
    AbreNota();
    auto f = NovoForm(Servicos(porta));
    RespostaEnvioDFe r;
    emission::EnviaNFCe(*f, false, "", "", r);
    return r;
  }
  RespostaEnvioDFe Reenvia(int porta = 0) {
    AbreNota();
    auto f = NovoForm(Servicos(porta));
    RespostaEnvioDFe r;
    emission::EnviaNFCeContingencia(*f, r);
    return r;
  }

  std::string Coluna(const std::string& coluna) {
    return Valor("select " + coluna + " from nota where codigo = 100");
  }

  // xmllint's verdict on a processed note against the official schema.
  std::string ValidaNfeProc(const std::string& xml) {
    qvtest::WriteFile(dir_.File("proc.xml"), xml);
    const std::string saida = dir_.File("xmllint.out");
    const int rc = std::system(("xmllint --noout --schema '" + qvtest::SchemasDir() +
                                "/nfe/4.00-PL_010d/procNFe_v4.00.xsd' '" + dir_.File("proc.xml") +
                                "' >'" + saida + "' 2>&1")
                                   .c_str());
    return rc == 0 ? "" : qvtest::ReadFile(saida);
  }

  // The failure boxes the printing showed.
  int CaixasDeImpressao() const {
    int n = 0;
    for (const ui::TShownDialog& d : ui_.Shown())
      if (d.Text.find("não associado") != std::string::npos) ++n;
    return n;
  }

  std::unique_ptr<qvtest::TSefazPeer> peer_;
};

TEST_F(EnviaNFCeNet, DaLinhaAoXMLAutorizado) {
  AbreNota();
  auto f = NovoForm(Servicos());
  f->acao = "enviar";
  f->ModeloNota = "NFCE";
  f->FormShow();
  f->Timer1Timer();

  EXPECT_EQ(f->resposta.retCod, emission::kRetSucesso) << f->resposta.retMsg;
  EXPECT_EQ(f->lblTitulo.Caption(), "(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!");
  EXPECT_TRUE(f->Timer2.Enabled());  // closes by itself after a success

  const auto lotes = peer_->RequestsTo("NFeAutorizacao4");
  ASSERT_EQ(lotes.size(), 1u);
  const std::string& resposta = lotes[0].Reply;
  EXPECT_EQ(CampoEnviaNfce(resposta, "cStat", resposta.find("<protNFe")), "100");
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nota"), "1");  // the first number of series 1
  EXPECT_EQ(Coluna("nfe_codstatus"), "100");
  EXPECT_EQ(Coluna("nfe_protocolo"), CampoEnviaNfce(resposta, "nProt"));
  EXPECT_EQ(Coluna("chave_nfe"), CampoEnviaNfce(resposta, "chNFe"));
  EXPECT_EQ(Coluna("nfe_digval"), CampoEnviaNfce(resposta, "digVal"));
  const std::string xml = Coluna("nfe_xml");
  EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
  EXPECT_EQ(ValidaNfeProc(xml), "");
  // The order and its receivable carry the number.
  EXPECT_EQ(Valor("select numnota from pedido where codigo = 500"), "1");
  EXPECT_EQ(Valor("select nota from ct_receber where codigo = 700"), "1");
  // The receipt has no report yet: its failure is told, the note stays authorised.
  EXPECT_EQ(CaixasDeImpressao(), 1);

  // Sent again, the authorised note is refused before anything leaves, its XML kept.
  const RespostaEnvioDFe outra = Envia();
  EXPECT_EQ(outra.retCod, emission::kRetFalha);
  EXPECT_EQ(outra.retTitulo, "NOTA JÁ PROCESSADA PELA SEFAZ!");
  EXPECT_EQ(peer_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(Coluna("nfe_xml"), xml);
}

TEST_F(EnviaNFCeNet, RespostaPerdidaVaiParaContingenciaEOReenvioAutorizaSemDuplicar) {
  peer_->DropNextLotReply();
  const RespostaEnvioDFe r = Envia();
  EXPECT_EQ(r.retCod, emission::kRetFalha);
  EXPECT_EQ(r.retTitulo, "(FALHA AO ENVIAR NOTA) A nota será emitida em CONTINGÊNCIA!");
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_protocolo"), "CONTINGENCIA");
  EXPECT_EQ(Coluna("nfe_codstatus"), "-1");
  EXPECT_EQ(Coluna("nfe_digval"), "0");
  const std::string enviado = peer_->RequestsTo("NFeAutorizacao4").at(0).Message;
  const size_t id = enviado.find("Id=\"NFe") + 7;
  const std::string chave = enviado.substr(id, 44);
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  EXPECT_EQ(Coluna("envio_pendente"), "S");  // it went out; its fate is unknown
  const std::string emissao = Coluna("dataemissao");
  EXPECT_EQ(CaixasDeImpressao(), 1);  // the offline receipt is printed (its failure told)

  // A rebuilt note would differ from the one issued from the next second on (dhEmi). The
  // resend asks about the key before sending anything: the authority has it.
  qvtest::WaitForNextSecond();
  const RespostaEnvioDFe r2 = Reenvia();
  EXPECT_EQ(r2.retCod, emission::kRetSucesso) << r2.retTitulo << " / " << r2.retMsg;
  EXPECT_EQ(r2.retMsg, "Nota encontra-se AUTORIZADA");
  EXPECT_EQ(peer_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(Coluna("envio_pendente"), "N");
  const auto consultas = peer_->RequestsTo("NFeConsultaProtocolo4");
  ASSERT_EQ(consultas.size(), 1u);

  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  EXPECT_EQ(Coluna("nfe_protocolo"), CampoEnviaNfce(consultas[0].Reply, "nProt"));
  EXPECT_EQ(Coluna("nfe_codstatus"), "100");
  EXPECT_EQ(Coluna("dataemissao"), emissao);
  const std::string xml = Coluna("nfe_xml");
  EXPECT_EQ(ValidaNfeProc(xml), "");
  // The XML kept is the one the authority authorised on the first lot.
  EXPECT_EQ(CampoEnviaNfce(xml, "digVal"), CampoEnviaNfce(xml, "DigestValue"));
  EXPECT_NE(enviado.find("<DigestValue>" + CampoEnviaNfce(xml, "DigestValue") + "</DigestValue>"),
            std::string::npos);
}

TEST_F(EnviaNFCeNet, RecusasNaoViramContingencia) {
  struct Caso {
    int cStat;
    const char* motivo;
    int retCod;
    const char* status;
    const char* chave;  // "*": the note's
  };
  const Caso kCasos[] = {
      {778, "Rejeição: Informado NCM inexistente", emission::kRetFalha, "A", ""},
      {302, "Uso Denegado: Irregularidade fiscal do destinatário", emission::kRetDenegada, "D", "*"},
      {539, "Rejeição: Duplicidade de NF-e, com diferença na Chave de Acesso", emission::kRetFalha,
       "A", ""},
      // A duplicate the authority does not know when queried (217): kept for reconciliation.
      {204, "Rejeição: Duplicidade de NF-e", emission::kRetFalha, "R", "*"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.cStat);
    Sql("update nota set status = 'A', chave_nfe = null, nfe_protocolo = null, nfe_xml = null,"
        " nfe_codstatus = null, tentativas_envio = 0, erro_envio = 'N' where codigo = 100");
    peer_->RejectNextNote(c.cStat, c.motivo);
    const RespostaEnvioDFe r = Envia();
    EXPECT_EQ(r.retCod, c.retCod) << r.retMsg;
    EXPECT_EQ(Coluna("status"), c.status);
    EXPECT_NE(Coluna("nfe_protocolo"), "CONTINGENCIA");
    if (std::string(c.chave) == "*") {
      EXPECT_EQ(Coluna("chave_nfe").size(), 44u);
    } else {
      EXPECT_EQ(Coluna("chave_nfe"), c.chave);
    }
    if (c.cStat == 778) {
      EXPECT_EQ(r.retTitulo, "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio da nota fiscal eletrônica!");
      EXPECT_EQ(Coluna("nfe_codstatus"), "778");
      EXPECT_EQ(Coluna("nfe_motivo"), c.motivo);
      EXPECT_EQ(Coluna("tentativas_envio"), "1");
      EXPECT_EQ(Coluna("erro_envio"), "S");
    }
    if (c.cStat == 539) {
      EXPECT_EQ(Coluna("coalesce(nfe_xml, '')"), "");
      EXPECT_EQ(Coluna("coalesce(nfe_recibo, '')"), "");
      EXPECT_EQ(Coluna("coalesce(nfe_protocolo, '')"), "");
    }
    if (c.cStat == 204) {
      const auto consultas = peer_->RequestsTo("NFeConsultaProtocolo4");
      ASSERT_EQ(consultas.size(), 1u);
      EXPECT_NE(consultas[0].Message.find(Coluna("chave_nfe")), std::string::npos);
      EXPECT_EQ(r.retMsg, CampoEnviaNfce(consultas[0].Reply, "xMotivo"));
      EXPECT_NE(Coluna("nfe_xml").find("<Signature"), std::string::npos);  // the XML sent
    }
  }
  EXPECT_EQ(CaixasDeImpressao(), 0);  // no refused note is printed
}

TEST_F(EnviaNFCeNet, ReenvioFalhoFicaEmContingenciaEContaTentativa) {
  int fechada;
  {
    TPortaMuda p;
    fechada = p.Porta();
  }
  // The service down: the note is issued offline, and never went to the authority.
  EXPECT_EQ(Envia(fechada).retCod, emission::kRetContingencia);
  ASSERT_EQ(Coluna("nfe_protocolo"), "CONTINGENCIA");
  EXPECT_EQ(Coluna("envio_pendente"), "N");
  EXPECT_TRUE(peer_->RequestsTo("NFeAutorizacao4").empty());

  // The service down, the note already in contingency: nothing else happens.
  const RespostaEnvioDFe fora = Envia(fechada);
  EXPECT_EQ(fora.retCod, emission::kRetServidorForaDoAr);
  EXPECT_EQ(fora.retTitulo, "SERVIDOR FORA DO AR!");
  EXPECT_EQ(fora.retMsg.rfind("Atenção! Servidor da receita fora do ar. Mensagem: ", 0), 0u);
  EXPECT_EQ(Coluna("tentativas_envio"), "0");

  // A server that never answers: the transport's time-out text reaches the monitor.
  Ini({{"WebService", "TimeOut", "1000"}});
  {
    TPortaMuda muda;
    const RespostaEnvioDFe r = Reenvia(muda.Porta());
    EXPECT_EQ(r.retCod, emission::kRetServidorForaDoAr);
    EXPECT_NE(r.retMsg.find("12002 - "), std::string::npos) << r.retMsg;
    const std::string aviso = emission::ClassificaRetornoContingencia(r.retMsg);
    EXPECT_EQ(aviso, r.retMsg + "\rERRO POR TIMEOUT");
  }
  Ini({{"WebService", "TimeOut", "5000"}});

  peer_->RejectNextNote(778, "Rejeição: Informado NCM inexistente");
  const RespostaEnvioDFe r = Reenvia();
  EXPECT_EQ(r.retCod, emission::kRetFalha);
  EXPECT_EQ(r.retMsg, "778 - Rejeição: Informado NCM inexistente");
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_protocolo"), "CONTINGENCIA");
  EXPECT_EQ(Coluna("nfe_codstatus"), "-1");
  EXPECT_EQ(Coluna("tentativas_envio"), "1");
}

// The protocol query after a 204 that could not even be configured asked nothing: the note
// goes back to contingency, marked as held by the authority, so the next cycle asks about
// it instead of waiting as "R" or sending it a third time. The row comes from before the
// send journal: its document went out without the mark.
TEST_F(EnviaNFCeNet, DuplicidadeSemConsultaVoltaParaContingencia) {
  class TSegundaConfiguracaoFalha : public emission::IComplementosEnviarDFe {
  public:
    nfe::TRUViDFeDANFeReport* RelatorioDANFCe(const emission::TOpcoesDANFCe&) override {
      if (++chamadas == 2) throw rtl::EInOutError("ERP.INI ilegível");
      return nullptr;
    }
    int chamadas = 0;
  };
  peer_->DropNextLotReply();
  Envia();
  ASSERT_EQ(Coluna("nfe_protocolo"), "CONTINGENCIA");
  Sql("update nota set envio_pendente = 'N' where codigo = 100");

  TSegundaConfiguracaoFalha falha;
  complementos_ = &falha;
  const RespostaEnvioDFe r = Reenvia();
  complementos_ = nullptr;
  EXPECT_EQ(falha.chamadas, 2);
  EXPECT_EQ(r.retCod, emission::kRetRecusada) << r.retMsg;
  EXPECT_EQ(CampoEnviaNfce(peer_->RequestsTo("NFeAutorizacao4").at(1).Reply, "cStat",
                  peer_->RequestsTo("NFeAutorizacao4").at(1).Reply.find("<protNFe")),
            "204");
  EXPECT_TRUE(peer_->RequestsTo("NFeConsultaProtocolo4").empty());
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_protocolo"), "CONTINGENCIA");
  EXPECT_EQ(Coluna("nfe_codstatus"), "-1");
  EXPECT_EQ(Coluna("tentativas_envio"), "1");
  EXPECT_EQ(Coluna("envio_pendente"), "S");

  const RespostaEnvioDFe r2 = Reenvia();
  EXPECT_EQ(r2.retMsg, "Nota encontra-se AUTORIZADA");
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_codstatus"), "100");
  EXPECT_EQ(peer_->RequestsTo("NFeAutorizacao4").size(), 2u);
}

TEST_F(EnviaNFCeNet, CancelamentoRegistrado) {
  ASSERT_EQ(Envia().retCod, emission::kRetSucesso);
  const auto cancela = [&](const std::string& justificativa) {
    AbreNota();
    auto f = NovoForm(Servicos());
    ui_.QueueInput(justificativa);
    RespostaEnvioDFe r;
    emission::CancelaNFCe(*f, r);
    return r;
  };

  const RespostaEnvioDFe curta = cancela("Erro de digita");  // 14 characters
  EXPECT_EQ(curta.retMsg, "A justificativa deve ter no mínimo 15 caracteres!");
  EXPECT_TRUE(peer_->RequestsTo("NFeRecepcaoEvento4").empty());

  const RespostaEnvioDFe r = cancela("Erro de digitac");  // 15 characters
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retMsg;
  EXPECT_EQ(r.retTitulo, "Nota CANCELADA com sucesso.");
  EXPECT_EQ(r.retMsg, "Código de retorno da Receita: 135");
  const std::string resposta = peer_->RequestsTo("NFeRecepcaoEvento4").at(0).Reply;
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "135");
  EXPECT_EQ(Coluna("nfe_protocolocan"), CampoEnviaNfce(resposta, "nProt", resposta.find("<retEvento")));
  EXPECT_NE(Coluna("nfe_xml_cancelamento").find("procEventoNFe"), std::string::npos);

  // A row that lost its cancellation (put back to "F" here) is cancelled again: the
  // authority answers 573 for the event it holds, and the protocol query records that
  // cancellation instead of telling the operator the note was not cancelled.
  Sql("update nota set status = 'F', nfe_protocolocan = null where codigo = 100");
  const RespostaEnvioDFe de_novo = cancela("Erro de digitacao no valor");
  EXPECT_EQ(de_novo.retCod, emission::kRetSucesso) << de_novo.retMsg;
  EXPECT_EQ(de_novo.retTitulo, "Nota CANCELADA com sucesso.");
  EXPECT_NE(peer_->RequestsTo("NFeRecepcaoEvento4").at(1).Reply.find("<cStat>573</cStat>"),
            std::string::npos);
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_protocolocan"), CampoEnviaNfce(resposta, "nProt", resposta.find("<retEvento")));

  // A refusal of the event itself leaves the row and tells the reason.
  Sql("update nota set status = 'F' where codigo = 100");
  peer_->AnswerNextEvents({{222, "Rejeição: Protocolo de Autorização de Uso difere do cadastrado"}});
  Sql("delete from envio_evento");
  const RespostaEnvioDFe recusado = cancela("Erro de digitacao no valor");
  EXPECT_EQ(recusado.retTitulo, "A Nota NÃO foi cancelada.");
  EXPECT_NE(recusado.retMsg.find("Protocolo de Autorização de Uso difere"), std::string::npos)
      << recusado.retMsg;
  EXPECT_EQ(Coluna("status"), "F");
}

TEST_F(EnviaNFCeNet, InutilizacaoEStatus) {
  Sql("update nota set nota = '7' where codigo = 100");
  RespostaEnvioDFe r;
  {
    // An offline note handed to the consumer keeps its number and its signed XML.
    Sql("update nota set status = 'F', nfe_protocolo = 'CONTINGENCIA', nfe_codstatus = -1, "
        "nfe_xml = '<NFe/>' where codigo = 100");
    AbreNota();
    auto c = NovoForm(Servicos());
    emission::InutilizaNFCe(*c, "Numeracao pulada por falha do sistema", r);
    EXPECT_EQ(r.retCod, emission::kRetFalha);
    EXPECT_EQ(r.retTitulo, "Erro na INUTILIZAÇÃO DA NOTA");
    EXPECT_TRUE(peer_->RequestsTo("NFeInutilizacao4").empty());
    EXPECT_EQ(Coluna("nfe_xml"), "<NFe/>");
    Sql("update nota set status = 'A', nfe_protocolo = null, nfe_codstatus = null, "
        "nfe_xml = null where codigo = 100");
  }
  AbreNota();
  auto f = NovoForm(Servicos());
  emission::InutilizaNFCe(*f, "Numeracao pulada por falha do sistema", r);
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retMsg;
  EXPECT_EQ(r.retTitulo, "INUTILIZAÇÃO realizada com sucesso.");
  const std::string resposta = peer_->RequestsTo("NFeInutilizacao4").at(0).Reply;
  EXPECT_EQ(Coluna("status"), "I");
  EXPECT_EQ(Coluna("tipoenvio"), "6");
  EXPECT_EQ(Coluna("nfe_codstatus"), "102");
  EXPECT_EQ(Coluna("nfe_protocolo"), CampoEnviaNfce(resposta, "nProt"));
  EXPECT_NE(Coluna("nfe_xml").find("retInutNFe"), std::string::npos);
  EXPECT_NE(peer_->RequestsTo("NFeInutilizacao4").at(0).Message.find("<nNFIni>7</nNFIni>"),
            std::string::npos);

  auto g = NovoForm(Servicos());
  emission::ConsultaStatusNFCe(*g, r);
  EXPECT_EQ(r.retCod, emission::kRetSucesso);
  EXPECT_EQ(r.retTitulo, "Consulta de STATUS realizada com sucesso.");
  EXPECT_NE(r.retMsg.find("\rCódigo Status: 107\r"), std::string::npos) << r.retMsg;
}

}  // namespace
