// The send dialog's NFS-e actions on the real database, against the local national
// environment and a local ABRASF 2.02 municipality (tests/peers/nfse_peer.h): a service note
// of company 1 (São Paulo, the test PKI's certificate) built, sent, recorded, queried,
// cancelled, printed and mailed through the dispatcher.
#include "emission/acoes_nfse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/senhas.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/tests/nacional_teste.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/tests/nfsex_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "printing/nfse/danfse_rl_class.h"
#include "tests/peers/nfse_peer.h"
#include "tests/peers/smtp_sink.h"
#include "tests/peers/tls_peer.h"

namespace {

using emission::RespostaEnvioDFe;
using emission::TForm_EnviarDFe;

// The dialog's NFS-e complements with the operator's answers scripted and no waits.
class TComplementosAcoesNfse : public emission::TComplementosNFSe {
public:
  bool PedeTexto(const std::string&, const std::string& pergunta, std::string& valor) override {
    perguntas.push_back(pergunta);
    if (respostas.empty()) return false;
    valor = respostas.front();
    respostas.erase(respostas.begin());
    return true;
  }
  void Aguarda(int ms) override { esperas.push_back(ms); }
  nfse::TRUViNFSeXDANFSeClass* DANFSe() override { return danfse; }

  std::vector<std::string> respostas, perguntas;
  std::vector<int> esperas;
  nfse::TRUViNFSeXDANFSeClass* danfse = nullptr;
};

class AcoesNFSe : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    complementos_ = &c_;
    Sql("insert into cidade (codigo, sigla, nome, uf) values (1, '3550308', 'SAO PAULO', 'SP'),"
        " (2, '3304557', 'RIO DE JANEIRO', 'RJ')");
    Sql("insert into bairro (codigo, nome) values (7, 'CENTRO')");
    Sql("insert into cliente (codigo, razao, tipo, cnpj, cidade, bairro, endereco, numero, cep,"
        " fone1, email) values (10, 'TOMADORA LTDA', 0, '45.997.418/0001-53', 2, 7, 'RUA A',"
        " '10', '20000-000', '2133334444', '')");
    Sql("insert into produto (codigo, nome, class_fiscal) values (2, 'SUPORTE TECNICO', '01.07.01')");
    Sql("update parametros set insc_municipal = '1234567', loteservico = 0, numnota2 = 1,"
        " cnae = '6201501', tipoempresa = 3, regimetributacaoservico = 0 where empresa = 1");
    Sql("update parametros_nota set ambiente_nfse = 'TESTE', metodo_envio = 0, userweb = 'login',"
        " senhaweb = 'w3b-s3cr3t', assunto = 'NFS-e', mensagem = 'Segue a nota.',"
        " layout = 'ABRASF' where empresa = 1");
    Sql("insert into nota (codigo, empresa, tipo, status, serie, nota, saidaentrada, data,"
        " natureza, cliente, movimento, tipomovimento, totalservico, total, aliquotaiss,"
        " valorissqn, situacaotributaria, respretencao, presencial) values (300, 1, 1, 'A', '1',"
        " '', 'S', now(), 1, 10, 500, 'PEDIDO', 29.99, 29.99, 2, 0.60, 2, 2, 'N')");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, quantidade, valor, desconto,"
        " total, pis, cofins, data) values (901, 300, 1, 2, 3, 10, 0.01, 29.99, 0.65, 3, now())");
    Sql("update pedido set cod_notaservico = 300 where codigo = 500");
    Sql("update ct_receber set cod_notaservico = 300 where codigo = 700");
    Sql("insert into agenda (codigo, empresa, cliente, cod_nota) values (40, 1, 10, 300)");
    MontaSchemas();
  }

  // The official schemas where the component looks for them: the providers check every
  // message before it goes out.
  void MontaSchemas() {
    if (qvtest::SchemasDir().empty()) return;
    const std::string base = Pasta() + "Schemas/NFSe/";
    const std::string nac = base + "PadraoNacional/1.01/";
    rtl::ForceDirectories(nac);
    for (const std::string& a : rtl::FindFiles(qvtest::SchemasDir() + "/nfse-nacional/1.01", "*.xsd"))
      qvtest::WriteFile(nac + rtl::ExtractFileName(a), qvtest::ReadFile(a));
    const std::string mun = base + "ModernizacaoPublica/2.02/";
    rtl::ForceDirectories(mun);
    const std::string abrasf = qvtest::SchemasDir() + "/nfse-abrasf/2.02/";
    qvtest::WriteFile(mun + "nfse_v202.xsd", qvtest::ReadFile(abrasf + "nfse_v2_02.xsd"));
    qvtest::WriteFile(mun + "xmldsig-core-schema20020212.xsd",
                      qvtest::ReadFile(abrasf + "xmldsig-core-schema20020212.xsd"));
  }

  // The component takes its services from the peer's INI, as a deployment from its own. It
  // reads the file once: a later INI of the same test is read again on purpose.
  void Servicos(const std::string& ini) {
    const std::string arquivo = Pasta() + "nfse-servicos-" + std::to_string(++inis_) + ".ini";
    qvtest::WriteFile(arquivo, ini);
    nfse::TConfiguracoesNFSe& c = c_.NFSeX().Configuracoes();
    c.Arquivos().SetIniServicos(arquivo);
    c.WebServices().LerParams();
    c.WebServices().SetTimeOut(timeout_);
    c.Geral().SetConsultaAposCancelar(false);
    c_.NFSeX().LerCidades();
  }
  void Nacional() { Servicos(nacional_.ServicosIni(3550308, "SAO PAULO", "SP")); }
  // The ABRASF item code is the list's "01.07"; the national one has six digits.
  void Municipio(int municipio = 3550308, const std::string& nome = "SAO PAULO",
                 const std::string& uf = "SP") {
    Sql("update parametros_nota set layout = 'PROVEDOR' where empresa = 1");
    Sql("update produto set class_fiscal = '01.07' where codigo = 2");
    Sql("update parametros set cidcod = '" + std::to_string(municipio) + "' where empresa = 1");
    Servicos(municipio_.ServicosIni(municipio, nome, uf));
  }
  // Every file under the folder whose name ends so.
  std::vector<std::string> Arquivos(const std::string& pasta, const std::string& fim) {
    std::vector<std::string> r;
    if (!std::filesystem::exists(pasta)) return r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pasta)) {
      const std::string a = e.path().string();
      if (a.size() >= fim.size() && a.compare(a.size() - fim.size(), fim.size(), fim) == 0)
        r.push_back(a);
    }
    return r;
  }

  std::unique_ptr<TForm_EnviarDFe> Form(const std::string& acao) {
    AbreNota(300);
    auto f = NovoForm();
    f->acao = acao;
    f->ModeloNota = "NFSE";
    f->enviardireto = true;
    f->imprimir = false;
    return f;
  }
  RespostaEnvioDFe Acao(const std::string& acao) {
    auto f = Form(acao);
    f->Timer1Timer();
    return f->resposta;
  }
  std::string Coluna(const std::string& c, int codigo = 300) {
    return Valor("select " + c + " from nota where codigo = " + std::to_string(codigo));
  }
  std::string IdDps(const std::string& numero) {
    return nfse::TNFSeW_PadraoNacional::MontarIdDPS(3550308, "12345678000195", "900", numero);
  }
  // No secret of the company in a box or in the activity log.
  void SemSegredos() {
    for (const ui::TShownDialog& d : ui_.Shown())
      for (const char* s : {"w3b-s3cr3t", qvtest::kPkiPassword, "s3nh4"})
        EXPECT_EQ(d.Text.find(s), std::string::npos) << d.Text;
    EXPECT_EQ(Valor("select count(*) from log where obs like '%w3b-s3cr3t%'"
                    " or obs like '%senha123%' or acao like '%w3b-s3cr3t%'"),
              "0");
  }

  TComplementosAcoesNfse c_;
  int timeout_ = 5000;
  int inis_ = 0;
  qvtest::TNFSeNacionalPeer nacional_;
  qvtest::TNFSeMunicipioPeer municipio_;
};

// --- Configuration ---------------------------------------------------------------------------

TEST(AcoesNFSeImpresso, ComplementosPadraoTrazemODanfseEmBandas) {
  // Without a screen's own form the send dialog still prints: its default printed form is the
  // banded DANFSe, made once.
  emission::TComplementosNFSe c;
  auto* form = dynamic_cast<printing::TRUViNFSeXDANFSeRL*>(c.DANFSe());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(c.DANFSe(), form);
}

TEST_F(AcoesNFSe, ConfiguracaoDaEmpresa) {
  Nacional();
  struct Caso {
    const char* ambiente;
    const char* ssl;
    dfe::TRUViTipoAmbiente esperado;
    dfe::TSSLType tls;
  };
  // The previous SSL type stays for an empty or unknown name.
  const Caso casos[] = {
      {"TESTE", "LT_TLSv1_2", dfe::taHomologacao, dfe::LT_TLSv1_2},
      {"teste", "LT_TLSv1_3", dfe::taProducao, dfe::LT_TLSv1_3},
      {"", "", dfe::taProducao, dfe::LT_TLSv1_3},
      {"PRODUCAO", "TLS 1.2", dfe::taProducao, dfe::LT_TLSv1_3},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.ambiente) + "/" + k.ssl);
    Sql(std::string("update parametros_nota set ambiente_nfse = '") + k.ambiente +
        "', ssltype = '" + k.ssl + "'");
    auto f = Form("enviar");
    emission::ConfiguraNFSe(*f, c_.NFSeX(), true);
    const nfse::TConfiguracoesNFSe& c = c_.NFSeX().Configuracoes();
    EXPECT_EQ(c.WebServices().Ambiente(), k.esperado);
    EXPECT_EQ(c.WebServices().SSLType(), k.tls);
    EXPECT_EQ(c.Geral().LayoutNFSe(), nfse::lnfsPadraoNacionalv101);
    EXPECT_EQ(c.Geral().Provedor(), nfse::proPadraoNacional);
    EXPECT_EQ(c.Geral().Emitente().InscMun, "1234567");
    EXPECT_EQ(c.Arquivos().PathSalvar(), Pasta() + "NFSE/");
    EXPECT_EQ(f->ZORiDudi1.Host, "smtp.teste.com.br");
  }
}

// The printed form linked to the component gets the company's print settings with the
// environment.
TEST_F(AcoesNFSe, ImpressoRecebeOsDadosDaEmpresa) {
  Nacional();
  Sql("update parametros_nota set logo_prefeitura = '/logos/prefeitura.png',"
      " nomeprefeitura = 'PREFEITURA DE SAO PAULO' where empresa = 1");
  printing::TRUViNFSeXDANFSeRL danfse;
  c_.NFSeX().SetDANFSE(&danfse);
  auto f = Form("imprimir");
  emission::ConfiguraNFSe(*f, c_.NFSeX(), true);
  EXPECT_EQ(danfse.Producao(), nfse::snNao);
  EXPECT_EQ(danfse.Logo, "/logos/prefeitura.png");
  EXPECT_EQ(danfse.Prestador.Logo, "logo-bobina.png");
  EXPECT_EQ(danfse.Prefeitura, "PREFEITURA DE SAO PAULO");
  EXPECT_EQ(danfse.PathPDF(), Pasta() + "NFSE/PDF/");
  EXPECT_EQ(danfse.Sistema, "Travenquist Zodevode - fiscal@fabricante.com.br");
  EXPECT_EQ(danfse.Usuario, "LOJA TESTE");
  EXPECT_EQ(danfse.Site, "www.fabricante.com.br");
  EXPECT_EQ(std::vector<double>({danfse.MargemInferior, danfse.MargemSuperior,
                                 danfse.MargemEsquerda, danfse.MargemDireita}),
            std::vector<double>({8, 8, 6, 5}));
  c_.NFSeX().SetDANFSE(nullptr);
}

// Without the stored password the certificate is the folder's PFX of that serial.
TEST_F(AcoesNFSe, CertificadoDaPastaPeloNumeroDeSerie) {
  Nacional();
  const std::string pasta = dir_.Path() + "/certificados";
  rtl::ForceDirectories(pasta);
  qvtest::WriteFile(pasta + "/empresa.pfx", qvtest::ReadFile(qvtest::PkiFile("client.pfx")));
  Ini({{"Certificado", "Pasta", pasta}, {"Certificado", "Senha", common::CodificaSenha(qvtest::kPkiPassword)}});
  dfe::TDFeSSL& ssl = c_.NFSeX().SSL();
  ssl.SetStoreName(pasta);
  ssl.SetSenha(qvtest::kPkiPassword);
  ssl.LerCertificadosStore();
  ASSERT_EQ(ssl.ListaCertificados().Count(), 1);
  const std::string serie = ssl.ListaCertificados().Items(0).NumeroSerie();
  Sql("update parametros_nota set senha_certificado = '', certificado = null");
  Sql("update parametros set certificado = '" + serie + "'");
  auto f = Form("enviar");
  emission::ConfiguraNFSe(*f, c_.NFSeX(), true);
  ssl.CarregarCertificado();
  EXPECT_EQ(ssl.CertNumeroSerie(), serie);
  EXPECT_EQ(ssl.CertCNPJ(), "12345678000195");
}

TEST_F(AcoesNFSe, ConfiguracaoQueFalhaRecusaComMenos2) {
  Municipio();
  Sql("update parametros set cidcod = '9999999'");
  const RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, -2);
  EXPECT_EQ(r.retMsg.rfind("Não foi possível carregar as configurações. \r\r", 0), 0u) << r.retMsg;
  EXPECT_NE(r.retMsg.find("9999999"), std::string::npos);
  EXPECT_TRUE(municipio_.Requisicoes().empty());
}

// --- Builders --------------------------------------------------------------------------------

TEST_F(AcoesNFSe, RpsDoProvedor) {
  Municipio(4106902, "CURITIBA", "PR");
  Sql("update nota set aliquotaiss = 5 where codigo = 300");
  auto f = Form("gerarXML");
  emission::ConfiguraNFSe(*f, c_.NFSeX(), true);
  bool erroTotal = true;
  std::string aviso;
  ASSERT_TRUE(emission::GeraRPS(c_.NFSeX(), erroTotal, aviso)) << aviso;
  EXPECT_FALSE(erroTotal);
  const nfse::TNotasFiscais& notas = c_.NFSeX().NotasFiscais();
  EXPECT_EQ(notas.NumeroLote, "1");
  const nfse::TNFSe& n = notas.Items(0).NFSe();
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 0.05);
  EXPECT_EQ(n.IdentificacaoRps.Numero, "1");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "1");
  EXPECT_EQ(n.Producao, nfse::snNao);
  EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "45997418000153");
  EXPECT_EQ(n.Prestador.Contato.DDD, "11");
  EXPECT_EQ(n.Servico.Discriminacao.rfind(
                "QTDE.." ".DESCRICAO" + std::string(51, '.') + "." + std::string(5, '.') +
                    "VALOR UNIT." + std::string(7, '.') + "DESCONTO." + std::string(4, '.') +
                    "VALOR TOTAL;3......SUPORTE TECNICO",
                0),
            0u)
      << n.Servico.Discriminacao;
  EXPECT_NE(n.Servico.Discriminacao.find(std::string(10, '.') + "10,00." + std::string(11, '.') +
                                         "0,01." + std::string(10, '.') + "29,99;"),
            std::string::npos)
      << n.Servico.Discriminacao;
  // The builder leaves the row's number alone.
  EXPECT_EQ(Coluna("nota"), "");
}

// An item whose total does not match stops the send and the XML: nothing goes out and no
// file of the incomplete note is saved.
TEST_F(AcoesNFSe, TotalDoItemErradoParaTudo) {
  Nacional();
  Sql("update items_nota set total = 30 where codigo = 901");
  const RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, 0);
  EXPECT_EQ(r.retMsg,
            "Atenção! O total do item SUPORTE TECNICO está incorreto! Favor recalcular a nota "
            "para poder continuar!");
  EXPECT_TRUE(nacional_.Requisicoes().empty());
  EXPECT_EQ(Coluna("status"), "A");

  auto f = Form("gerarXML");
  f->Timer1Timer();
  EXPECT_TRUE(Arquivos(Pasta() + "NFSE", "-NFs.xml").empty());
  EXPECT_NE(ui_.Shown().back().Text.find("O total do item SUPORTE TECNICO"), std::string::npos);

  Sql("update items_nota set total = 29.99 where codigo = 901");
  auto g = Form("gerarXML");
  g->Timer1Timer();
  EXPECT_EQ(Arquivos(Pasta() + "NFSE", "-NFs.xml").size(), 1u) << g->resposta.retMsg;
}

TEST_F(AcoesNFSe, DpsNacional) {
  Nacional();
  Sql("update nota set presencial = '5' where codigo = 300");
  Sql("update items_nota set aliqcbs = 0.9, aliqibsuf = 0.1, aliqibsmun = 0, cst_ibs_cbs = ''"
      " where codigo = 901");
  auto f = Form("gerarXML");
  emission::ConfiguraNFSe(*f, c_.NFSeX(), true);
  bool erroTotal = true;
  std::string aviso;
  const rtl::TDateTime antes = rtl::Now();
  ASSERT_TRUE(emission::GeraDPSPadraoNacional(c_.NFSeX(), erroTotal, aviso)) << aviso;
  const nfse::TNFSe& n = c_.NFSeX().NotasFiscais().Items(0).NFSe();
  EXPECT_EQ(n.IdentificacaoRps.Serie, "900");
  EXPECT_EQ(n.Servico.CodigoMunicipio, "3304557");
  EXPECT_EQ(n.Servico.LocalPrestacao, nfse::lpForaMunicipio);
  EXPECT_EQ(n.IBSCBS.valores.trib.gIBSCBS.CST, dfe::StrToCSTIBSCBS("000"));
  EXPECT_DOUBLE_EQ(n.IBSCBS.valores.ValorCbs, 0.27);  // 0.9 % of 29.99, in cents
  EXPECT_DOUBLE_EQ(n.IBSCBS.valores.ValorIbsEstadual, 0.03);
  EXPECT_DOUBLE_EQ(n.Servico.Valores.totTrib.pTotTribFed, 0.9);
  EXPECT_NEAR(antes - n.DataEmissao, 1.0 / 1440, 2.0 / 86400);
  EXPECT_EQ(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal, "");

  // All rates 0 and no CST: none is set.
  Sql("update items_nota set aliqcbs = 0, aliqibsuf = 0 where codigo = 901");
  ASSERT_TRUE(emission::GeraDPSPadraoNacional(c_.NFSeX(), erroTotal, aviso));
  EXPECT_EQ(c_.NFSeX().NotasFiscais().Items(0).NFSe().IBSCBS.valores.trib.gIBSCBS.CST,
            dfe::cstNenhum);
}

// --- National road ---------------------------------------------------------------------------

TEST_F(AcoesNFSe, EnvioNacionalAutorizado) {
  QV_REQUIRE_SCHEMAS();
  Nacional();
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retTitulo << "\n" << r.retMsg;
  EXPECT_EQ(r.retTitulo, "Retorno Envio");
  ASSERT_EQ(nacional_.Requisicoes().size(), 1u);
  const std::string dps = nacional_.Requisicoes()[0].Documento;
  const nfse::teste::TResultado v = nfse::teste::ValidarNacional(dps, "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << dps;
  const nfse::teste::TResultado a = nfse::teste::VerificarAssinatura(dps, "infDPS");
  EXPECT_TRUE(a.ok) << a.saida;

  const std::string chave = nacional_.Chave(IdDps("1"));
  ASSERT_EQ(chave.size(), 50u);
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_codstatus"), "100");
  EXPECT_EQ(Coluna("numero"), "1");
  EXPECT_EQ(Coluna("nota"), "1");
  EXPECT_EQ(Coluna("chave_nfe"), chave);
  EXPECT_EQ(Coluna("nfe_digval"), chave);
  EXPECT_EQ(Coluna("loterps"), "1");
  EXPECT_NE(Coluna("nfe_xml").find("<nNFSe>1</nNFSe>"), std::string::npos);
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
  EXPECT_EQ(Valor("select numnotaservico from pedido where codigo = 500"), "1");
  EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 700"), "1");
  EXPECT_EQ(Valor("select nota from agenda where codigo = 40"), "1");
  EXPECT_EQ(Valor("select count(*) from log where acao = 'G NOTA'"), "1");
  SemSegredos();
}

// The environment takes the DPS but its answer is lost: the note stays pending with its lot,
// and the query finds the issued note by the DPS and records it once.
TEST_F(AcoesNFSe, TempoEsgotadoDepoisDeAceitoEConsultaRegistraUmaVez) {
  QV_REQUIRE_SCHEMAS();
  timeout_ = 1000;
  Nacional();
  nacional_.AtrasarProximo(2500);
  const RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_NE(rtl::UpperCase(r.retMsg).find("TIMEOUT"), std::string::npos) << r.retMsg;
  EXPECT_EQ(Coluna("status"), "A");
  EXPECT_EQ(Coluna("nfe_recibo"), "1");
  EXPECT_EQ(Coluna("nfe_codstatus"), "1");
  EXPECT_EQ(Coluna("nota"), "1");
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
  EXPECT_EQ(nacional_.Emitidas(), 1);

  const RespostaEnvioDFe q = Acao("consultar");
  ASSERT_EQ(q.retCod, 1) << q.retMsg;
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("nfe_codstatus"), "100");
  EXPECT_EQ(Coluna("chave_nfe"), nacional_.Chave(IdDps("1")));
  EXPECT_EQ(Coluna("numero"), "1");
  EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 700"), "1");
  EXPECT_EQ(nacional_.Recebidas(IdDps("1")), 1);
  EXPECT_EQ(nacional_.Emitidas(), 1);
  // A second query changes nothing and sends nothing again.
  ASSERT_EQ(Acao("consultar").retCod, 1);
  EXPECT_EQ(nacional_.Recebidas(IdDps("1")), 1);
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
}

TEST_F(AcoesNFSe, CancelamentoNacionalPorEvento) {
  QV_REQUIRE_SCHEMAS();
  Nacional();
  ASSERT_EQ(Acao("enviar").retCod, 1);
  const std::string chave = Coluna("chave_nfe");
  // Refused prompts send nothing.
  EXPECT_EQ(Acao("cancelar").retCod, 0);
  c_.respostas = {"2", "Servico nao prestado"};
  const RespostaEnvioDFe r = Acao("cancelar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_TRUE(nacional_.Cancelada(chave));
  const std::string pedido = nacional_.Requisicoes().back().Documento;
  EXPECT_NE(pedido.find("<cMotivo>2</cMotivo>"), std::string::npos) << pedido;
  EXPECT_TRUE(nfse::teste::ValidarNacional(pedido, "1.01", "pedRegEvento_v1.01.xsd").ok);
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "101");
  EXPECT_EQ(Coluna("nfe_protocolocan"), chave + "101101001");
  EXPECT_EQ(Valor("select count(*) from log where acao = 'C NOTA'"), "1");

  // A query of the cancelled note keeps it cancelled and prints it.
  nfse::teste::TDANFSeGravador danfse(dir_.Path());
  c_.danfse = &danfse;
  Sql("update nota set status = 'F', nfe_codstatus = '100' where codigo = 300");
  ASSERT_EQ(Acao("consultar").retCod, 1);
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "101");
  EXPECT_FALSE(Coluna("nfe_xml_cancelamento").empty());
  ASSERT_EQ(danfse.Impressoes.size(), 1u);
  EXPECT_EQ(danfse.Impressoes[0].tipo, "imprimir");
  c_.NFSeX().SetDANFSE(nullptr);
}

// --- Municipal road --------------------------------------------------------------------------

TEST_F(AcoesNFSe, EnvioAoMunicipioEReenvioDeLote) {
  QV_REQUIRE_SCHEMAS();
  Municipio();
  Sql("update parametros set loteservico = 5");
  municipio_.RecusarLotes("E233", "Lote já processado", 1);
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_EQ(municipio_.Lotes(), (std::vector<std::string>{"5", "6"}));
  const std::string lote = municipio_.Requisicoes().back().Documento;
  const nfse::teste::TResultado v = nfse::teste::ValidarSchema(lote, "2.02", "nfse_v2_02.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << lote;
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("numero"), "101");
  EXPECT_EQ(Coluna("nfe_digval"), "CV101");
  EXPECT_EQ(Coluna("loterps"), "6");
  // The refused lot took one number, the accepted one the next; the RPS number moved once.
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "7/2");
  EXPECT_EQ(Valor("select numnotaservico from pedido where codigo = 500"), "101");
  SemSegredos();
}

// An ABRASF member of the built-in table (Coplan 2.01, its message in CDATA inside its own
// operation) sends through the same road: the note issued and recorded.
TEST_F(AcoesNFSe, EnvioAUmMembroABRASF) {
  QV_REQUIRE_SCHEMAS();
  const std::string pasta = Pasta() + "Schemas/NFSe/Coplan/2.01/";
  rtl::ForceDirectories(pasta);
  const std::string abrasf = qvtest::SchemasDir() + "/nfse-abrasf/2.01/";
  qvtest::WriteFile(pasta + "nfse.xsd", qvtest::ReadFile(abrasf + "nfse_v2_01.xsd"));
  qvtest::WriteFile(pasta + "xmldsig-core-schema20020212.xsd",
                    qvtest::ReadFile(abrasf + "xmldsig-core-schema20020212.xsd"));
  Municipio();
  Servicos(municipio_.ServicosIni(3550308, "SAO PAULO", "SP", "Coplan", "2.01"));
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_NE(r.retMsg.find("Provedor: Coplan"), std::string::npos) << r.retMsg;
  ASSERT_EQ(municipio_.Requisicoes().size(), 1u);
  EXPECT_EQ(municipio_.Requisicoes().back().Operacao, "RecepcionarLoteRpsSincrono");
  const std::string lote = municipio_.Requisicoes().back().Documento;
  const nfse::teste::TResultado v = nfse::teste::ValidarSchema(lote, "2.01", "nfse_v2_01.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << lote;
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("numero"), "101");
  EXPECT_EQ(Coluna("nfe_digval"), "CV101");
  SemSegredos();
}

// EL's ABRASF 2.04 variant through the same road: the signed lot in CDATA under its
// operation's request element, valid for the official 2.04 schema; the note recorded.
TEST_F(AcoesNFSe, EnvioAoELAbrasf204) {
  QV_REQUIRE_SCHEMAS();
  const std::string pasta = Pasta() + "Schemas/NFSe/EL/2.04/";
  rtl::ForceDirectories(pasta);
  const std::string abrasf = qvtest::SchemasDir() + "/nfse-abrasf/2.04/";
  qvtest::WriteFile(pasta + "nfse.xsd", qvtest::ReadFile(abrasf + "nfse_v2-04.xsd"));
  qvtest::WriteFile(pasta + "xmldsig-core-schema20020212.xsd",
                    qvtest::ReadFile(abrasf + "xmldsig-core-schema20020212.xsd"));
  Municipio();
  Servicos(municipio_.ServicosIni(3550308, "SAO PAULO", "SP", "EL", "2.04"));
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  ASSERT_EQ(municipio_.Requisicoes().size(), 1u);
  EXPECT_EQ(municipio_.Requisicoes().back().Operacao, "RecepcionarLoteRpsSincrono");
  const std::string lote = municipio_.Requisicoes().back().Documento;
  const nfse::teste::TResultado v = nfse::teste::ValidarSchema(lote, "2.04", "nfse_v2-04.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << lote;
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Coluna("numero"), "101");
  SemSegredos();
}

// A municipality on its own layout (Conam 4.00: the RPS records in a batch of its SOAP
// service, the login in the message) through the same road: the batch taken, its notes asked
// for at once by its protocol (the company's NFSEX_CONSULTA_APOS_ENVIO), the note recorded.
TEST_F(AcoesNFSe, EnvioAUmProvedorDeLeiauteProprio) {
  struct TPedido {
    std::string acao, corpo;
  };
  std::mutex m;
  std::vector<TPedido> pedidos;
  std::string registro;  // the RPS record of the batch received
  const auto conteudo = [](const std::string& xml, const std::string& tag) {
    const size_t a = xml.find("<" + tag + ">");
    if (a == std::string::npos) return std::string();
    const size_t i = a + tag.size() + 2;
    return xml.substr(i, xml.find("</" + tag + ">", i) - i);
  };
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        const std::string acao = q.Header("SOAPAction");
        const std::string operacao = acao.substr(acao.rfind('.') + 1);
        pedidos.push_back({acao, q.Body});
        std::string saida, corpo;
        if (operacao == "PROCESSARPS") {
          registro = conteudo(q.Body, "Reg20Item");
          saida = "Sdt_processarpsout";
          corpo = "<Messages><Message><Id>Arquivo Aceito</Id><Description>Lote recebido"
                  "</Description></Message></Messages><Protocolo>CN-41</Protocolo>";
        } else {
          saida = "Sdt_consultanotasprotocoloout";
          corpo = "<XML_Notas><Reg20><Reg20Item><NumNf>77</NumNf><SerNf>E</SerNf><SitNf>1"
                  "</SitNf><DtEmi>" + conteudo(registro, "DtEmi") + "</DtEmi><DtEmiRps>" +
                  conteudo(registro, "DtEmi") + "</DtEmiRps><NumRps>" +
                  conteudo(registro, "NumRps") + "</NumRps><SerRps>" +
                  conteudo(registro, "SerRps") + "</SerRps><CodVernf>V-77</CodVernf><VlNFS>"
                  "29,99</VlNFS><VlIssRet>0,00</VlIssRet><VlIss>0,60</VlIss></Reg20Item>"
                  "</Reg20></XML_Notas>";
        }
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        r.Body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\""
                 "http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ws_nfe." + operacao +
                 "Response xmlns=\"NFe\"><" + saida + ">" + corpo + "</" + saida + "></ws_nfe." +
                 operacao + "Response></soap:Body></soap:Envelope>";
        return r;
      },
      qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  Municipio();
  Servicos("[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=Conam\r\nVersao=4.00\r\n"
           "ProRecepcionar=" + peer.Url("/ws") + "\r\nHomRecepcionar=" + peer.Url("/ws") + "\r\n");
  Sql("update parametros_nota set metodo_envio = 1 where empresa = 1");
  Sql("insert into parametrizacao (campo, valor, empresa) values"
      " ('NFSEX_CONSULTA_APOS_ENVIO', 'S', 1)");
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  std::vector<std::string> acoes;
  for (const TPedido& p : pedidos) acoes.push_back(p.acao);
  ASSERT_EQ(acoes, (std::vector<std::string>{"NFeaction/AWS_NFE.PROCESSARPS",
                                             "NFeaction/AWS_NFE.CONSULTANOTASPROTOCOLO"}));
  const std::string lote = pedidos.at(0).corpo;
  EXPECT_NE(lote.find("<Login><CodigoUsuario>login</CodigoUsuario><CodigoContribuinte>"
                      "w3b-s3cr3t</CodigoContribuinte></Login>"),
            std::string::npos)
      << lote;
  EXPECT_EQ(conteudo(lote, "CPFCNPJ"), "12345678000195");
  EXPECT_EQ(conteudo(registro, "NumRps"), "1") << registro;
  EXPECT_EQ(conteudo(conteudo(lote, "Reg90"), "QtdRegNormal"), "1");
  EXPECT_EQ(conteudo(conteudo(lote, "Reg90"), "ValorNFS"), "29,99");
  EXPECT_NE(pedidos.at(1).corpo.find("<Protocolo>CN-41</Protocolo>"), std::string::npos)
      << pedidos.at(1).corpo;

  const std::pair<const char*, const char*> linha[] = {
      {"status", "F"},         {"numero", "77"},          {"nota", "1"},
      {"nfe_codstatus", "100"}, {"nfe_digval", "V-77"},   {"nfe_protocolo", "CN-41"},
      {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_NE(Coluna("nfe_xml").find("<NumNf>77</NumNf>"), std::string::npos) << Coluna("nfe_xml");
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
  EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 700"), "77");
  // The taxpayer code goes to the municipality only: no saved copy holds it.
  for (const std::string& a : Arquivos(Pasta() + "NFSE", ".xml"))
    EXPECT_EQ(qvtest::ReadFile(a).find("w3b-s3cr3t"), std::string::npos) << a;
  SemSegredos();
}

// A municipality on IPM's own layout 1.01 (the RPS as the "nfse" document of a multipart
// form, the login as a Basic header, one note at a time) through the same road: the returned
// note matched by its RPS number and recorded.
TEST_F(AcoesNFSe, EnvioAoProvedorIPM) {
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        pedidos.push_back(q);
        const std::size_t i = q.Body.find("<nro_recibo_provisorio>");
        const std::string rps =
            i == std::string::npos ? "" : q.Body.substr(i + 23, q.Body.find('<', i + 23) - i - 23);
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        r.Body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retorno><mensagem><codigo>00001 -"
                 " Sucesso</codigo></mensagem><nfse><nf><numero_nfse>91</numero_nfse>"
                 "<serie_nfse>1</serie_nfse><data_nfse>08/03/2025</data_nfse><hora_nfse>"
                 "10:11:12</hora_nfse><cod_verificador_autenticidade>IPM-91"
                 "</cod_verificador_autenticidade></nf><rps><nro_recibo_provisorio>" + rps +
                 "</nro_recibo_provisorio></rps></nfse></retorno>";
        return r;
      },
      qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  Municipio();
  Servicos("[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=IPM\r\nVersao=1.01\r\n"
           "ProRecepcionar=" + peer.Url("/ws") + "\r\nHomRecepcionar=" + peer.Url("/ws") + "\r\n");
  // IPM issues one note at a time: the automatic method takes the provider's own.
  Sql("update parametros_nota set metodo_envio = 2 where empresa = 1");
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  ASSERT_EQ(pedidos.size(), 1u);
  const qvtest::TPeerRequest& q = pedidos.at(0);
  EXPECT_EQ(q.Target, "/ws?eletron=1");
  EXPECT_EQ(q.Header("Authorization"), "Basic " + rtl::EncodeBase64("login:w3b-s3cr3t"));
  EXPECT_NE(q.Body.find("<nro_recibo_provisorio>1</nro_recibo_provisorio>"), std::string::npos)
      << q.Body;
  EXPECT_EQ(q.Body.find("w3b-s3cr3t"), std::string::npos);
  const std::pair<const char*, const char*> linha[] = {
      {"status", "F"}, {"numero", "91"}, {"nota", "1"}, {"nfe_codstatus", "100"},
      {"nfe_digval", "IPM-91"}, {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_NE(Coluna("nfe_xml").find("<numero_nfse>91</numero_nfse>"), std::string::npos)
      << Coluna("nfe_xml");
  EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 700"), "91");
  for (const std::string& a : Arquivos(Pasta() + "NFSE", ".xml"))
    EXPECT_EQ(qvtest::ReadFile(a).find("w3b-s3cr3t"), std::string::npos) << a;
  SemSegredos();
}

// An ABRASF 1.00 member of the family that differs in data (Lexsom: the message unchanged in
// the data element of its own operations, the action its namespace and the operation): the
// signed batch taken, its notes asked for by the protocol (NFSEX_CONSULTA_APOS_ENVIO), the
// note recorded.
TEST_F(AcoesNFSe, EnvioAUmMembroABRASF1) {
  QV_REQUIRE_SCHEMAS();
  const std::string pasta = Pasta() + "Schemas/NFSe/Lexsom/1.00/";
  rtl::ForceDirectories(pasta);
  const std::string abrasf = qvtest::SchemasDir() + "/nfse-abrasf/1.00/";
  // The carried 1.00 schema admits only the natures 50 to 79 of some municipalities; the
  // road writes the manual's nature 1 (taxed in the municipality), which the member's own
  // schema takes: the copy gets the manual's 1 to 6.
  const std::string natureza = "<xsd:pattern value=\"50|51|52|53|57|58|59|60|61|62|63|64|67|68|"
                               "69|70|78|79\"/>";
  std::string xsd = qvtest::ReadFile(abrasf + "nfse.xsd");
  ASSERT_NE(xsd.find(natureza), std::string::npos);
  xsd.replace(xsd.find(natureza), natureza.size(), "<xsd:pattern value=\"1|2|3|4|5|6\"/>");
  qvtest::WriteFile(pasta + "nfse.xsd", xsd);
  qvtest::WriteFile(pasta + "xmldsig-core-schema20020212.xsd",
                    qvtest::ReadFile(abrasf + "xmldsig-core-schema20020212.xsd"));
  struct TPedido {
    std::string acao, corpo;
  };
  std::mutex m;
  std::vector<TPedido> pedidos;
  std::string rps;  // the IdentificacaoRps of the batch received
  const auto elemento = [](const std::string& xml, const std::string& tag) {
    const size_t a = xml.find("<" + tag);
    if (a == std::string::npos) return std::string();
    const size_t f = xml.find("</" + tag + ">", a);
    return f == std::string::npos ? std::string() : xml.substr(a, f + tag.size() + 3 - a);
  };
  const std::string kNs = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
  qvtest::TTlsPeer peer(
      [&](const qvtest::TPeerRequest& q) {
        std::lock_guard<std::mutex> l(m);
        const std::string acao = q.Header("SOAPAction");
        const std::string op = acao.substr(acao.rfind('/') + 1);
        pedidos.push_back({acao, q.Body});
        std::string corpo;
        if (op == "RecebeLoteRPS") {
          rps = elemento(q.Body, "IdentificacaoRps");
          corpo = "<EnviarLoteRpsResposta xmlns=\"" + kNs + "\"><NumeroLote>1</NumeroLote>"
                  "<DataRecebimento>2024-03-14T10:31:00</DataRecebimento><Protocolo>LX-9"
                  "</Protocolo></EnviarLoteRpsResposta>";
        } else if (op == "ConsultarSituacaoLoteRPS") {
          corpo = "<ConsultarSituacaoLoteRpsResposta xmlns=\"" + kNs + "\"><NumeroLote>1"
                  "</NumeroLote><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>";
        } else {
          std::string nota = nfse::RemoverDeclaracaoXML(
              qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/compnfse_retida.xml")));
          const std::string antiga = elemento(nota, "IdentificacaoRps");
          nota.replace(nota.find(antiga), antiga.size(), rps);
          corpo = "<ConsultarLoteRpsResposta xmlns=\"" + kNs + "\"><ListaNfse>" + nota +
                  "</ListaNfse></ConsultarLoteRpsResposta>";
        }
        qvtest::TPeerResponse r;
        r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
        r.Body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\""
                 "http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + op +
                 "Response xmlns=\"urn:lexsom\"><" + op + "Result>" + corpo + "</" + op +
                 "Result></" + op + "Response></soap:Body></soap:Envelope>";
        return r;
      },
      qvtest::TPeerTls::OptionalClientCert);
  peer.Start();
  Municipio();
  Servicos("[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=Lexsom\r\nVersao=1.00\r\n"
           "ProRecepcionar=" + peer.Url("/ws") + "\r\nHomRecepcionar=" + peer.Url("/ws") +
           "\r\nProNameSpace=urn:lexsom/\r\nHomNameSpace=urn:lexsom/\r\n");
  Sql("update parametros_nota set metodo_envio = 1 where empresa = 1");
  Sql("insert into parametrizacao (campo, valor, empresa) values"
      " ('NFSEX_CONSULTA_APOS_ENVIO', 'S', 1)");
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_NE(r.retMsg.find("Provedor: Lexsom"), std::string::npos) << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  ASSERT_GE(pedidos.size(), 2u);
  EXPECT_EQ(pedidos.front().acao, "urn:lexsom/RecebeLoteRPS");
  EXPECT_EQ(pedidos.back().acao, "urn:lexsom/ConsultarLoteRPS");
  EXPECT_NE(pedidos.front().corpo.find("<RecebeLoteRPS xmlns=\"urn:lexsom/\"><xml>"
                                       "<EnviarLoteRpsEnvio"),
            std::string::npos)
      << pedidos.front().corpo;
  const std::string lote = elemento(pedidos.front().corpo, "EnviarLoteRpsEnvio");
  EXPECT_NE(lote.find("<NaturezaOperacao>1</NaturezaOperacao>"), std::string::npos) << lote;
  EXPECT_NE(lote.find("<Signature"), std::string::npos) << lote;
  EXPECT_NE(pedidos.back().corpo.find("<Protocolo>LX-9</Protocolo>"), std::string::npos)
      << pedidos.back().corpo;
  EXPECT_NE(rps.find("<Numero>1</Numero>"), std::string::npos) << rps;

  const std::pair<const char*, const char*> linha[] = {{"status", "F"},
                                                       {"numero", "123"},
                                                       {"nfe_digval", "AB12CD34"},
                                                       {"nfe_protocolo", "LX-9"},
                                                       {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 700"), "123");
  SemSegredos();
}

// A municipality on its vendor's own API over the national layout (Coplan 1.01,
// "APIPropria:"): the note's DPS signed into the vendor's GerarNfseEnvio, the NFS-e the
// vendor answers recorded.
TEST_F(AcoesNFSe, EnvioAUmaApiPropriaDoLeiauteNacional) {
  QV_REQUIRE_SCHEMAS();
  std::mutex m;
  std::vector<qvtest::TPeerRequest> pedidos;
  std::string chave;
  qvtest::TTlsPeer peer([&](const qvtest::TPeerRequest& q) {
    std::lock_guard<std::mutex> l(m);
    pedidos.push_back(q);
    const size_t i = q.Body.find("<![CDATA[", q.Body.find("nfseDadosMsg"));
    const std::string envio =
        i == std::string::npos ? "" : q.Body.substr(i + 9, q.Body.find("]]>", i) - i - 9);
    const size_t d = envio.find("<DPS");
    const std::string dps =
        d == std::string::npos ? "" : envio.substr(d, envio.find("</DPS>", d) + 6 - d);
    qvtest::TPeerResponse r;
    r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
    if (dps.empty()) {
      r.Status = 500;
      r.Body = "sem DPS";
      return r;
    }
    // The vendor's answer carries the NFS-e issued for that DPS, in the national namespace.
    const std::string nfse = qvtest::NFSeNacionalDaDps(dps, 9, chave);
    r.Body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
             "<nfse_web.GERARNFSEResponse xmlns=\"Tributario\"><Gerarnfseresponse><outputXML>"
             "<![CDATA[<GerarNfseResposta><ListaNfse><CompNfse>" + nfse +
             "</CompNfse></ListaNfse></GerarNfseResposta>]]></outputXML></Gerarnfseresponse>"
             "</nfse_web.GERARNFSEResponse></soap:Body></soap:Envelope>";
    return r;
  });
  peer.Start();
  Municipio();
  // The national codes: the service's six digits, the municipality's three.
  Sql("update produto set class_fiscal = '010701' where codigo = 2");
  Sql("update parametros set codigotributacaomunicipio = '001' where empresa = 1");
  Sql("update parametros_nota set metodo_envio = 2 where empresa = 1");
  Servicos("[3550308]\r\nNome=SAO PAULO\r\nUF=SP\r\nProvedor=Coplan\r\nVersao=1.01\r\n"
           "Params=APIPropria:\r\nProRecepcionar=" + peer.Url("/coplan") +
           "\r\nHomRecepcionar=" + peer.Url("/coplan") + "\r\n");
  const RespostaEnvioDFe r = Acao("enviar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;

  std::lock_guard<std::mutex> l(m);
  ASSERT_EQ(pedidos.size(), 1u);
  const qvtest::TPeerRequest& q = pedidos[0];
  EXPECT_EQ(q.Header("SOAPAction"), "Tributarioaction/ANFSE_WEB.GERARNFSE");
  EXPECT_FALSE(q.ClientSubject.empty());
  const size_t i = q.Body.find("<![CDATA[", q.Body.find("nfseDadosMsg"));
  ASSERT_NE(i, std::string::npos) << q.Body;
  const std::string envio = q.Body.substr(i + 9, q.Body.find("]]>", i) - i - 9);
  EXPECT_EQ(envio.rfind("<GerarNfseEnvio", 0), 0u) << envio;
  const nfse::teste::TResultado a = nfse::teste::VerificarAssinatura(envio, "infDPS");
  EXPECT_TRUE(a.ok) << a.saida << "\n" << envio;
  // The vendor takes the DPS bare, in the message's namespace and without its version: with
  // them back it is the national layout's.
  const size_t d = envio.find("<DPS>");
  ASSERT_NE(d, std::string::npos) << envio;
  const std::string dps = envio.substr(d, envio.find("</DPS>", d) + 6 - d);
  const nfse::teste::TResultado v = nfse::teste::ValidarNacional(
      "<DPS xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"" + dps.substr(4),
      "1.01", "DPS_v1.01.xsd");
  EXPECT_TRUE(v.ok) << v.saida << "\n" << dps;

  ASSERT_EQ(chave.size(), 50u);
  const std::pair<const char*, std::string> linha[] = {
      {"status", "F"},          {"numero", "9"},          {"chave_nfe", chave},
      {"nota", "1"},            {"nfe_codstatus", "100"}, {"envio_pendente", "N"}};
  for (const auto& [coluna, valor] : linha) EXPECT_EQ(Coluna(coluna), valor) << coluna;
  const std::string xml = Coluna("nfe_xml");
  EXPECT_NE(xml.find("<infNFSe Id=\"NFS" + chave + "\">"), std::string::npos) << xml;
  // The vendor's signature of the note and ours of the DPS inside it.
  const nfse::teste::TResultado s = nfse::teste::VerificarAssinaturaIds(xml, {"infNFSe", "infDPS"});
  EXPECT_TRUE(s.ok) << s.saida;
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
  EXPECT_EQ(Valor("select numnotaservico from pedido where codigo = 500"), "9");
  SemSegredos();
}

TEST_F(AcoesNFSe, LoteRecusadoSempreParaNaTerceira) {
  QV_REQUIRE_SCHEMAS();  // the providers check each message against them first
  Municipio();
  municipio_.RecusarLotes("E233", "Lote já processado", 5);
  const RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_NE(r.retMsg.find("Lote já processado"), std::string::npos);
  EXPECT_EQ(municipio_.Lotes().size(), 3u);
  EXPECT_EQ(Coluna("status"), "A");
}

TEST_F(AcoesNFSe, MetodoDeEnvioDesconhecidoNaoTransmite) {
  Municipio();
  Sql("update parametros_nota set metodo_envio = 3");
  const RespostaEnvioDFe r = Acao("enviar");
  EXPECT_EQ(r.retCod, -1);
  EXPECT_EQ(r.retTitulo, "FALHA AO ENVIAR NOTA");
  EXPECT_EQ(r.retMsg, "");
  EXPECT_TRUE(municipio_.Requisicoes().empty());
  // Recorded as a rejection: the RPS in the row, the lot and the RPS number consumed.
  EXPECT_NE(Coluna("nfe_xml").find("<Rps"), std::string::npos);
  EXPECT_EQ(Valor("select concat(loteservico, '/', numnota2) from parametros"), "1/2");
}

TEST_F(AcoesNFSe, CancelamentoEConsultaNoMunicipio) {
  QV_REQUIRE_SCHEMAS();
  Municipio();
  // The vendor's schema: ABRASF 2.02 with the cancellation's reason, which its provider sends.
  const std::string xsd = Pasta() + "Schemas/NFSe/ModernizacaoPublica/2.02/nfse_v202.xsd";
  std::string texto = qvtest::ReadFile(xsd);
  const size_t p = texto.find("/>", texto.find("type=\"tsCodigoCancelamentoNfse\""));
  ASSERT_NE(p, std::string::npos);
  texto.insert(p + 2, "<xsd:element name=\"MotivoCancelamento\" type=\"xsd:string\" minOccurs=\"0\"/>");
  qvtest::WriteFile(xsd, texto);
  ASSERT_EQ(Acao("enviar").retCod, 1);
  c_.respostas = {"1", "Emitida em duplicidade"};
  const RespostaEnvioDFe r = Acao("cancelar");
  ASSERT_EQ(r.retCod, 1) << r.retMsg;
  EXPECT_EQ(c_.perguntas.back(), "Motivo do Cancelamento");
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "101");

  // The query sees the municipality's cancellation, records it and prints the note.
  nfse::teste::TDANFSeGravador danfse(dir_.Path());
  c_.danfse = &danfse;
  Sql("update nota set status = 'F', nfe_codstatus = '100' where codigo = 300");
  const RespostaEnvioDFe q = Acao("consultar");
  ASSERT_EQ(q.retCod, 1) << q.retMsg;
  EXPECT_NE(q.retMsg.find("A Nota encontra-se Cancelada."), std::string::npos) << q.retMsg;
  EXPECT_EQ(Coluna("status"), "C");
  EXPECT_EQ(Coluna("nfe_codstatus"), "101");
  EXPECT_EQ(danfse.Impressoes.size(), 1u);
  c_.NFSeX().SetDANFSE(nullptr);
}

TEST_F(AcoesNFSe, ConsultaQueFalhaGuardaOErroNoRecebivel) {
  QV_REQUIRE_SCHEMAS();  // the providers check each message against them first
  Municipio();
  const RespostaEnvioDFe q = Acao("consultar");
  EXPECT_EQ(q.retCod, -1);
  EXPECT_NE(Valor("select erro from ct_receber where codigo = 700").find("RPS não encontrado"),
            std::string::npos);
  EXPECT_EQ(Coluna("status"), "A");
}

// --- Print and mail --------------------------------------------------------------------------

TEST_F(AcoesNFSe, ImpressaoPeloFormularioLigado) {
  QV_REQUIRE_SCHEMAS();  // the providers check each message against them first
  Nacional();
  ASSERT_EQ(Acao("enviar").retCod, 1);
  // Without a printed form the print says so.
  auto f = Form("imprimir");
  f->Timer1Timer();
  EXPECT_NE(ui_.Shown().back().Text.find("DANFSE"), std::string::npos) << ui_.Shown().back().Text;

  nfse::teste::TDANFSeGravador danfse(dir_.Path());
  c_.danfse = &danfse;
  Acao("imprimir");
  ASSERT_EQ(danfse.Impressoes.size(), 1u);
  EXPECT_EQ(danfse.Impressoes[0].producao, nfse::snNao);
  c_.NFSeX().SetDANFSE(nullptr);
}

TEST_F(AcoesNFSe, EmailComXmlEPdf) {
  QV_REQUIRE_SCHEMAS();  // the providers check each message against them first
  if (!qvtest::TSmtpSink::Disponivel()) GTEST_SKIP() << "python3-aiosmtpd missing";
  qvtest::TSmtpSink sink;
  Nacional();
  ASSERT_EQ(Acao("enviar").retCod, 1);
  Sql("update parametros_nota set smtp = '127.0.0.1', porta = '" + std::to_string(sink.Porta()) +
      "', usuario = '" + std::string(qvtest::TSmtpSink::kUsuario) + "', senha = '" +
      qvtest::TSmtpSink::kSenha + "', exige_autenticacao = 1, email_contador = 'contador@x.com'");
  Sql("update cliente set email = 'a@cliente.com;;b@cliente.com' where codigo = 10");
  qvtest::WriteFile(dir_.File("q.conf"), "[rede]\nca_arquivo=" + qvtest::TSmtpSink::CA() + "\n");
  common::Settings().Load(dir_.File("q.conf"));
  nfse::teste::TDANFSeGravador danfse(dir_.Path());
  c_.danfse = &danfse;
  c_.esperas.clear();
  auto f = Form("email");
  f->Timer1Timer();
  EXPECT_EQ(f->lblMsg.Caption(), "E-mail enviado com sucesso!");
  ASSERT_EQ(sink.Mensagens().size(), 1u);
  const qvtest::TSmtpMensagem m = sink.Mensagens()[0];
  EXPECT_EQ(m.RcptTos, (std::vector<std::string>{"contador@x.com", qvtest::TSmtpSink::kUsuario,
                                                 "a@cliente.com", "b@cliente.com"}));
  const std::string resumo = qvtest::ResumoEmail(m.Eml);
  EXPECT_NE(resumo.find("-nfse.xml"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find(".pdf"), std::string::npos) << resumo;
  EXPECT_NE(resumo.find("Em anexo segue o XML e o PDF da Nota Fiscal de Serviço."),
            std::string::npos);
  EXPECT_EQ(c_.esperas, (std::vector<int>{2000}));
  c_.NFSeX().SetDANFSE(nullptr);
}

}  // namespace
