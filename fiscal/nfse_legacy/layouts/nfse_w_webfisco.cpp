#include "fiscal/nfse_legacy/layouts/nfse_w_webfisco.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

constexpr const char* kTipoTexto = "xsi:type=\"xsd:string\"";

}  // namespace

std::string TNFSeW_WebFisco::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

bool TNFSeW_WebFisco::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  DefTipos = ServicoEnviar;
  g.Opcoes().TagVaziaNoFormatoResumido = false;

  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const bool simples = n.OptanteSimplesNacional == snSim;
  const auto texto = [&](const std::string& tag, int max, const std::string& valor,
                         bool tipo = true) {
    g.wCampo(tcStr, "", tag, 1, max, 1, valor, "", true, tipo ? kTipoTexto : "");
  };
  const auto decimal = [&](const std::string& tag, int max, rtl::Currency valor) {
    g.wCampo(tcDe2, "", tag, 1, max, 1, valor, "", true, kTipoTexto);
  };
  const auto aliquota = [&](const std::string& tag, double valor) {
    g.wCampo(tcDe2, "", tag, 1, 5, 1, valor, "", true, kTipoTexto);
  };

  g.wGrupo("EnvNfe");
  std::string usuario, senha, prf, usr;
  if (Ambiente == dfe::taProducao) {
    usuario = std::to_string(n.Prestador.Usuario);
    senha = n.Prestador.Senha;
    prf = n.Prestador.CNPJ_Prefeitura;
    usr = n.Prestador.Cnpj;
  } else {
    const TCredenciaisWebFisco& c = simples ? TesteSimples : TesteNormal;
    usuario = c.Usuario;
    senha = c.Senha;
    prf = c.CnpjPrefeitura;
    usr = c.CnpjContribuinte;
  }
  g.wCampo(tcInt, "", "usuario", 1, 6, 1, usuario, "", true, kTipoTexto);
  // The password as configured: its leading zeros are part of it.
  CampoSigiloso("", "pass", 1, 6, 1, senha, "", kTipoTexto);
  if (!senha.empty() && rtl::OnlyNumber(senha) != senha)
    g.wAlerta("", "pass", "Conteúdo inválido: a senha deve ser numérica", "Senha");
  texto("prf", 18, prf);
  texto("usr", 18, usr);
  texto("ctr", 8, n.IdentificacaoRps.Numero);
  const TDadosTomador& t = n.Tomador;
  texto("cnpj", 18, t.IdentificacaoTomador.CpfCnpj);
  texto("cnpjn", 60, t.RazaoSocial);
  texto("ie", 20, t.IdentificacaoTomador.InscricaoEstadual);
  texto("im", 15, t.IdentificacaoTomador.InscricaoMunicipal);
  texto("lgr", 60, t.Endereco.Endereco);
  texto("num", 6, t.Endereco.Numero);
  texto("cpl", 20, t.Endereco.Complemento);
  texto("bai", 40, t.Endereco.Bairro);
  texto("cid", 40, t.Endereco.xMunicipio);
  texto("est", 2, t.Endereco.UF);
  texto("cep", 8, t.Endereco.CEP);
  texto("fon", 12, t.Contato.Telefone);
  texto("mail", 50, t.Contato.Email);
  g.wCampo(tcDatVcto, "", "dat", 1, 10, 1, n.DataEmissao, "", true, kTipoTexto);
  for (int i = 1; i <= 6; ++i) {
    const std::string k = std::to_string(i);
    texto("f" + k + "n", 15, "");
    texto("f" + k + "d", 10, "");
    decimal("f" + k + "v", 12, 0);
  }
  texto("item1", 5, n.Servico.ItemListaServico);
  texto("item2", 5, "");
  texto("item3", 5, "");
  aliquota("aliq1", v.Aliquota);
  aliquota("aliq2", 0);
  aliquota("aliq3", 0);
  // The first item fills the item slots; without one they stay zero or empty, alerted.
  const TItemServicoCollection& itens = n.Servico.ItemServico;
  const TItemServicoCollectionItem* primeiro = itens.Count() > 0 ? &itens.Items(0) : nullptr;
  if (primeiro == nullptr) g.wAlerta("", "val1", "Nenhum item de serviço informado", "Itens");
  decimal("val1", 12, primeiro ? primeiro->ValorUnitario : rtl::Currency());
  decimal("val2", 12, 0);
  decimal("val3", 12, 0);
  if (n.PrestadorServico.Endereco.CodigoMunicipio != std::to_string(n.Servico.MunicipioIncidencia))
    texto("loc", 4, n.Servico.CodigoMunicipio, false);
  else
    texto("loc", 4, "0000");
  if (v.IssRetido == stRetencao)
    texto("ret", 3, "SIM", false);
  else
    texto("ret", 3, "NAO");
  texto("txt", 720, primeiro ? primeiro->Descricao : "");
  decimal("val", 12, v.ValorServicos);
  decimal("valtrib", 12, v.ValorServicos);
  decimal("iss", 12, v.ValorIss);
  decimal("issret", 12, v.ValorIssRetido);
  decimal("desci", 12, v.DescontoIncondicionado);
  decimal("desco", 12, v.DescontoCondicionado);
  for (const char* base : {"binss", "birrf", "bcsll", "bpis", "bcofins"}) decimal(base, 12, 0);
  for (const char* aliq : {"ainss", "airrf", "acsll", "apis", "acofins"}) decimal(aliq, 6, 0);
  decimal("inss", 12, v.ValorInss);
  decimal("irrf", 12, 0);
  decimal("csll", 12, 0);
  decimal("pis", 12, v.ValorPis);
  decimal("cofins", 12, v.ValorCofins);
  for (int i = 4; i <= 8; ++i) texto("item" + std::to_string(i), 5, "");
  for (int i = 4; i <= 8; ++i) aliquota("aliq" + std::to_string(i), 0);
  for (int i = 4; i <= 8; ++i) decimal("val" + std::to_string(i), 12, 0);
  for (int i = 1; i <= 8; ++i) texto("iteser" + std::to_string(i), 5, i == 1 ? n.Servico.ItemListaServico : "");
  for (int i = 1; i <= 8; ++i) aliquota("alqser" + std::to_string(i), i == 1 ? v.Aliquota : 0);
  for (int i = 1; i <= 8; ++i)
    decimal("valser" + std::to_string(i), 12, i == 1 ? v.ValorServicos : rtl::Currency());
  texto("paisest", 60, "");
  decimal("sssrecbr", 12, simples ? n.Prestador.ValorReceitaBruta : rtl::Currency());
  texto("ssanexo", 15, "");
  texto("ssdtini", 10,
        simples ? rtl::FormatDateTime("dd/mm/yyyy", n.Prestador.DataInicioAtividade) : " ");
  texto("percded", 6, "");
  for (int i = 1; i <= 5; ++i)
    for (const char* s : {"itemsac", "itemsaq", "itemsav"}) texto(s + std::to_string(i), 60, "");
  g.wGrupo("/EnvNfe");
  return g.ListaDeAlertas().Count() == 0;
}

}  // namespace nfse_legacy
