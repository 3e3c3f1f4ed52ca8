-- The demo company: one company with its parameters and note parameters. The certificate is
-- a placeholder that scripts/demo replaces with the build's test certificate; its expiry date
-- a year ahead selects the company for the monitor's cycles. Its last distribution query was
-- two hours ago, so the first cycle runs the hourly duties too (the incoming notes, the NFS-e
-- generation, the tax tables and the accountant portal).
INSERT INTO parametros (empresa, cnpj, fantasia, fone, wa_instancia)
VALUES (1, '11444777000161', 'Loja Demonstração', '4433221100', '');

INSERT INTO parametros_nota (empresa, certificado, senha_certificado, vencimento_cerficado,
  hora_sefaz)
VALUES (1, 'certificado de demonstração', '', DATE_ADD(CURRENT_DATE, INTERVAL 1 YEAR),
  SUBTIME(CURRENT_TIME, '02:00:00'));

INSERT INTO sistema_configuracao (empresa, codigo_cliente) VALUES (1, 1001);

INSERT INTO parametrizacao (campo, valor, empresa) VALUES ('EMITE_NOTA_AUTOMATICO', 'S', 1);
