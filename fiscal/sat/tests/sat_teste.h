// What the SAT document tests share: the sale of the application-part fixture built in
// memory, the fixtures' bytes, and the outside judges (xmllint, xmlsec1) run on a file.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "fiscal/sat/cfe.h"
#include "tests/support/test_support.h"

namespace sattest {

inline std::string Fixture(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("sat/" + nome));
}

struct TSaida {
  int codigo = -1;
  std::string texto;
};

// The command's exit code and its standard output and error.
inline TSaida Rodar(const std::string& comando) {
  TSaida saida;
  FILE* p = popen((comando + " 2>&1").c_str(), "r");
  if (!p) return saida;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) saida.texto.append(buffer, n);
  const int status = pclose(p);
  saida.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return saida;
}

inline bool TemPrograma(const std::string& nome) {
  return Rodar("command -v " + nome + " >/dev/null").codigo == 0;
}

// xmllint's verdict on the well-formedness of `xml`.
inline TSaida BemFormado(const std::string& xml) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("doc.xml"), xml);
  return Rodar("xmllint --noout --nonet '" + dir.File("doc.xml") + "'");
}

// The one-item sale of cfe_aplicacao_008.xml, as the point-of-sale routine builds it.
inline void MontarVenda(sat::TCFe& c) {
  c.Clear();
  c.IdentarXML = true;
  c.TamanhoIdentacao = 3;
  c.RetirarAcentos = false;
  c.infCFe.versaoDadosEnt = 0.08;
  c.ide.CNPJ = "11.222.333/0001-81";
  c.ide.signAC = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";
  c.ide.numeroCaixa = 1;
  c.Emit.CNPJ = "11444777000161";
  c.Emit.IE = "111.111.111.111";
  c.Emit.cRegTrib = dfe::RTRegimeNormal;
  c.Emit.indRatISSQN = dfe::irNao;
  c.Dest.CNPJCPF = "123.456.789-09";
  c.Dest.xNome = "José da Silva";
  sat::TDetCollectionItem& d = c.Det.New();
  d.nItem = 1;
  d.Prod.cProd = "001";
  d.Prod.cEAN = "7891000315507";
  d.Prod.xProd = "Café torrado 500 g";
  d.Prod.NCM = "09012100";
  d.Prod.CEST = "1709600";
  d.Prod.CFOP = "5.102";
  d.Prod.uCom = "UN";
  d.Prod.qCom = 2;
  d.Prod.vUnCom = 12.5;
  d.Prod.vProd = 25;
  d.Prod.vDesc = 1;
  d.Prod.vItem = 24;
  d.Imposto.vItem12741 = 3.21;
  d.Imposto.ICMS.CST = dfe::cst00;
  d.Imposto.ICMS.pICMS = 18;
  d.Imposto.ICMS.vICMS = 4.32;
  d.Imposto.PIS.vBC = 24;
  d.Imposto.PIS.pPIS = 0.0165;
  d.Imposto.PIS.vPIS = 0.40;
  d.Imposto.COFINS.vBC = 24;
  d.Imposto.COFINS.pCOFINS = 0.076;
  d.Imposto.COFINS.vCOFINS = 1.82;
  c.Total.vCFe = 24;
  c.Total.ICMSTot.vProd = 25;
  c.Total.vCFeLei12741 = 3.21;
  sat::TMPCollectionItem& mp = c.Pagto.New();
  mp.vMP = 30;
  c.Pagto.vTroco = 6;
  c.InfAdic.infCpl = "Obrigado  e volte sempre";
}

}  // namespace sattest
