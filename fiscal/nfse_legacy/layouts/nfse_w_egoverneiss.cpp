#include "fiscal/nfse_legacy/layouts/nfse_w_egoverneiss.h"

#include "fiscal/core/gerador.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;

const char* Logico(bool valor) { return valor ? "true" : "false"; }

}  // namespace

std::string TNFSeW_EGoverneISS::ObterNomeArquivo() {
  return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml";
}

bool TNFSeW_EGoverneISS::TomadorEstrangeiro(const std::string& xPais) {
  const std::string pais = rtl::UpperCase(dfe::PrepararTextoXml(false, xPais, true, "", false));
  return !pais.empty() && pais != "BRASIL";
}

bool TNFSeW_EGoverneISS::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  TNFSe& n = *NFSe;
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  const TValores& v = n.Servico.Valores;
  const TEndereco& e = n.PrestadorServico.Endereco;
  g.SetPrefixo("rgm:");
  g.wGrupo("NotaFiscal");
  g.SetPrefixo("rgm1:");
  g.wCampo(tcDe4, "", "Aliquota", 1, 15, 1, v.Aliquota);
  g.wCampo(tcStr, "", "Atividade", 1, 9, 1, n.Servico.CodigoTributacaoMunicipio);
  g.wCampo(tcStr, "", "CEPPrestacaoServico", 1, 36, 1, e.CEP);
  CampoSigiloso("", "ChaveAutenticacao", 1, 36, 1, n.Prestador.ChaveAcesso, "");
  g.wCampo(tcStr, "", "CidadePrestacaoServico", 1, 36, 1, e.xMunicipio);
  g.wCampo(tcStr, "", "EnderecoPrestacaoServico", 1, 36, 1, e.Endereco);
  g.wCampo(tcStr, "", "EstadoPrestacaoServico", 1, 36, 1, e.UF);
  // "true" and "false": four or five characters.
  g.wCampo(tcStr, "", "Homologacao", 4, 5, 1, Logico(SimNaoToStr(n.Producao) != "1"));
  g.wCampo(tcStr, "", "InformacoesAdicionais", 0, 2300, 0, n.OutrasInformacoes);
  g.wCampo(tcStr, "", "NotificarTomadorPorEmail", 4, 5, 1, Logico(!n.Tomador.Contato.Email.empty()));
  g.wCampo(tcStr, "", "SubstituicaoTributaria", 4, 5, 1, "false");
  if (!n.Tomador.IdentificacaoTomador.CpfCnpj.empty()) GerarTomador();
  g.wCampo(tcStr, "", "TomadorEstrangeiro", 4, 5, 1,
           Logico(TomadorEstrangeiro(n.Tomador.Endereco.xPais)));
  g.wCampo(tcDe2, "", "Valor", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe2, "", "ValorCSLL", 1, 15, 0, v.ValorCsll);
  g.wCampo(tcDe2, "", "ValorCOFINS", 1, 15, 0, v.ValorCofins);
  g.wCampo(tcDe2, "", "ValorDeducao", 1, 15, 1, v.ValorDeducoes);
  g.wCampo(tcDe2, "", "ValorINSS", 1, 15, 0, v.ValorInss);
  g.wCampo(tcDe2, "", "ValorIR", 1, 15, 0, v.ValorIr);
  g.wCampo(tcDe2, "", "ValorOutrosImpostos", 1, 15, 0, v.OutrasRetencoes);
  g.wCampo(tcDe2, "", "ValorPisPasep", 1, 15, 0, v.ValorPis);
  g.SetPrefixo("rgm:");
  g.wGrupo("/NotaFiscal");
  return ConcluirGeracao();
}

void TNFSeW_EGoverneISS::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TDadosTomador& t = NFSe->Tomador;
  const std::string& documento = t.IdentificacaoTomador.CpfCnpj;
  const std::string fone = rtl::OnlyNumber(t.Contato.Telefone);
  const bool cnpj = documento.size() > 11;
  g.wGrupo("Tomador");
  g.SetPrefixo("rgm2:");
  // Both elements are written; the one that does not apply stays empty without an alert.
  g.wCampo(tcStr, "", "CNPJ", cnpj ? 1 : 0, 14, 1, cnpj ? documento : "");
  g.wCampo(tcStr, "", "CPF", cnpj ? 0 : 1, 14, 1, cnpj ? "" : documento);
  if (fone.size() == 11)
    g.wCampo(tcStr, "", "DDD", 0, 3, 0, fone.substr(0, 3));
  else if (fone.size() == 10)
    g.wCampo(tcStr, "", "DDD", 0, 3, 1, fone.substr(0, 2));
  else
    g.wCampo(tcStr, "", "DDD", 0, 3, 1, "");
  g.wCampo(tcStr, "", "Email", 1, 120, 1, t.Contato.Email);
  g.wGrupo("Endereco");
  g.wCampo(tcStr, "", "Bairro", 1, 50, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "", "CEP", 1, 8, 1, rtl::OnlyNumber(t.Endereco.CEP));
  g.wCampo(tcStr, "", "Cidade", 1, 50, 1, t.Endereco.xMunicipio);
  g.wCampo(tcStr, "", "Complemento", 1, 30, 0, t.Endereco.Complemento);
  g.wCampo(tcStr, "", "Estado", 1, 8, 1, t.Endereco.UF);
  g.wCampo(tcStr, "", "Logradouro", 1, 50, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "", "Numero", 1, 9, 1, t.Endereco.Numero);
  g.wCampo(tcStr, "", "Pais", 1, 8, 1, t.Endereco.xPais);
  g.wCampo(tcStr, "", "TipoLogradouro", 0, 10, 1, t.Endereco.TipoLogradouro);
  g.wGrupo("/Endereco");
  g.wCampo(tcStr, "", "InscricaoMunicipal", 1, 11, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  g.wCampo(tcStr, "", "Nome", 1, 120, 1, t.RazaoSocial);
  g.wCampo(tcStr, "", "Telefone", 0, 8, 1, fone.size() > 8 ? fone.substr(fone.size() - 8) : fone);
  g.SetPrefixo("rgm1:");
  g.wGrupo("/Tomador");
}

}  // namespace nfse_legacy
