#include "app/configura_nfe.h"

#include <memory>

#include "common/settings.h"
#include "emission/configura_nfe.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"

namespace monitor {

std::unique_ptr<rtl::TMemIniFile> AbreIniMonitor(const std::string& arquivo) {
  try {
    return std::make_unique<rtl::TMemIniFile>(arquivo);
  } catch (const rtl::Exception&) {
    return std::make_unique<rtl::TMemIniFile>();
  }
}

int OrdinalIni(const rtl::TMemIniFile& ini, const char* secao, const char* chave, int padrao,
               int ultimo) {
  const int valor = ini.ReadInteger(secao, chave, padrao);
  if (valor < 0 || valor > ultimo)
    throw dfe::ERUViDFeException("ERP.INI: valor " + std::to_string(valor) + " inválido em [" +
                                 secao + "] " + chave);
  return valor;
}

void CarregaCertificado(dfe::TCertificadosConf& certificados, const db::TDataSet& parametros_nota) {
  const std::string senha = parametros_nota.FieldByName("senha_certificado").AsString();
  const std::string certificado = parametros_nota.FieldByName("certificado").AsBytes();
  certificados.SetURLPFX("");
  certificados.SetArquivoPFX("");
  if (!senha.empty()) {
    certificados.SetNumeroSerie("");
    certificados.SetSenha(senha);
    certificados.SetDadosPFX(certificado);
  } else {
    certificados.SetDadosPFX("");
    certificados.SetSenha("");
    certificados.SetNumeroSerie(certificado);
  }
}

void PreparaNFeMonitor(nfe::TRUViNFe& nfe) {
  nfe::TConfiguracoesNFe& c = nfe.Configuracoes();
  // The original's design-time choice is the Windows crypto library, which Linux has not:
  // OpenSSL is its nearest form here (the HTTP choice maps onto the one HTTPS back end).
  c.Geral().SetSSLLib(dfe::libOpenSSL);
  c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  c.Geral().SetSSLHttpLib(dfe::httpWinHttp);
  c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
  c.Geral().SetFormatoAlerta(dfe::kFormatoAlertaPadrao);
  c.Geral().SetValidarDigest(false);
  c.Geral().SetVersaoQRCode(nfe::veqr000);
  c.WebServices().SetUF("SP");
  c.WebServices().SetAguardarConsultaRet(0);
  c.WebServices().SetQuebradeLinha("|");
  c.RespTec().SetIdCSRT(0);
}

void CarregaConfiguracaoNFe(nfe::TRUViNFe& nfe, const std::string& arquivoIni,
                            const std::string& pastaPrograma, const db::TDataSet& parametros,
                            const db::TDataSet& parametros_nota) {
  const std::unique_ptr<rtl::TMemIniFile> arquivo = AbreIniMonitor(arquivoIni);
  const rtl::TMemIniFile& ini = *arquivo;
  nfe::TConfiguracoesNFe& c = nfe.Configuracoes();
  nfe::TGeralConfNFe& geral = c.Geral();
  dfe::TWebServicesConf& ws = c.WebServices();
  nfe::TArquivosConfNFe& arquivos = c.Arquivos();
  dfe::TCertificadosConf& certificados = c.Certificados();

  ws.SetSSLType(Ordinal(ini, "WebService", "SSLType", dfe::LT_all, dfe::LT_SSHv2));
  geral.SetSSLLib(Ordinal(ini, "Certificado", "SSLLib", dfe::libOpenSSL, dfe::libCustom));
  geral.SetSSLCryptLib(
      Ordinal(ini, "Certificado", "CryptLib", dfe::cryOpenSSL, dfe::cryCNGCrypt));
  geral.SetSSLHttpLib(Ordinal(ini, "Certificado", "HttpLib", dfe::httpWinHttp, dfe::httpIndy));
  geral.SetSSLXmlSignLib(
      Ordinal(ini, "Certificado", "XmlSignLib", dfe::xsLibXml2, dfe::xsLibXml2));

  CarregaCertificado(certificados, parametros_nota);

  emission::LeGeralNFe(ini, geral);
  geral.SetModeloDF(nfe::moNFe);
  geral.SetVersaoDF(nfe::ve400);
  geral.SetIdCSC(parametros.FieldByName("csc_id").AsString());
  geral.SetCSC(parametros.FieldByName("csc_chave").AsString());
  ws.SetUF(parametros.FieldByName("uf").AsString());
  ws.SetAmbiente(ini.ReadInteger("WebService", "Ambiente", 0) == 1 ? dfe::taHomologacao
                                                                   : dfe::taProducao);
  ws.SetVisualizar(ini.ReadBool("WebService", "Visualizar", false));
  ws.SetSalvar(ini.ReadBool("WebService", "SalvarSOAP", false));
  ws.SetTimeOut(5000);
  emission::LeArquivosNFe(ini, pastaPrograma, arquivos);
  arquivos.SetIniServicos(pastaPrograma + "RUViNFeServicos.ini");
  ws.SetAjustaAguardaConsultaRet(ini.ReadBool("WebService", "AjustarAut", false));

  nfe.SSL().SetArquivoCA(common::Settings().ArquivoCASefaz());
}

}  // namespace monitor
